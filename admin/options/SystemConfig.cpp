/*
 * Shows and saves the user configuration of an account set: company data, system parameters,
 * decimals, trade kind, payment settings and numbered on/off options. Static tables describe most
 * fields, and the same tables drive building the controls, loading and saving, with the parameter
 * key doubling as the control's object name. Execute fills the form after it is shown; options
 * pass from m_options into visible grids and a hidden index table, from which OptionValues gathers
 * them. OK validates, writes to the server, reloads the local caches and closes, and closing
 * deletes the form.
 */
#include "admin/options/SystemConfig.h"

#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/lookup/BaseRecord.h"
#include "core/lookup/RecordLookups.h"
#include "masterdata/select/uSelectBasic.h"
#include "core/login/CoreCalls.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/server/WindowMessage.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "forms/BaseForm.h"
#include "forms/FormRoom.h"
#include "controls/grid/GridTools.h"
#include "core/util/IniFile.h"
#include "online/pay/uEditAliBaPay.h"
#include "online/pay/uEditWeiXinPay.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QTime>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace sysconfigui {

constexpr int kSystemConfigRight = 576;
constexpr int kMinOptionRows = 16; // 17 with the heading row

// The key is both the stored name and the object name of the edit; the label is shown on the page,
// and the description is sent along when the value is saved.
struct CompanyKey {
    const char* key;
    const char* label;
    const char* description;
};
// The constructor creates the edits in this order and writeCompany reads them back in the same
// order, so both follow when an entry is added. CO_CorpType is the exception with a combo box of
// its own.
const CompanyKey kCompanyKeys[] = {
    {"CO_LongName", "公司全名", "公司全名"},       {"CO_Telephone", "公司电话", "电话号码"},
    {"CO_Address", "公司地址", "公司地址"},        {"CO_ShortName", "公司简名", "公司简名"},
    {"CO_Faxes", "传真号码", "传真号码"},          {"CO_TaxNumber", "税务登记号", "公司税号"},
    {"CO_OpenBank", "开户银行账号", "开户银行账号"}, {"CO_CorpType", "企业类型", "公司类型"},
    {"CO_SaleScope", "经营范围", "经营范围"},      {"CO_BusinessNo", "工商注册号", "工商注册号"},
    {"CO_WWWAddress", "主页地址", "主页地址"},     {"CO_EMail", "电子邮件", "电子邮件"},
    {"CO_LicenseNo", "许可证号", "许可证号"},      {"CO_LegalMan", "法人代表", "法人代表"},
    {"CO_QualifyType", "资质证书类型", "资质证书类型"}, {"CO_QualifyNum", "资质证书编号", "资质证书编号"},
    {"CO_QualifyBegin", "资质证书效期", "资质证书效期"}, {"CO_QualifyEnd", "证书效期止", "证书效期止"},
    {"CO_QualifyAttach", "证书附件名称", "证书附件名称"},
};
// The zero-based position is what gets stored, not the number in the caption: the entry beginning
// with 3 is saved as 2. Inserting or reordering entries would change the meaning of stored values.
const char* const kCorpTypes[] = {"1、药品生产企业",     "2、医疗器械生产企业", "3、医疗机构、制剂室", "4、保健品食品生产企业",
                                  "5、药品零售企业（含连锁门店）", "6、药品批发企业（含连锁总部）", "7、医疗器械专营企业",
                                  "8、保化批发企业",     "9、保化零售企业",     "10、其他"};

// `message` is the warning shown when the number is out of range. The check-box entries in
// kFixKeys have no range to check and leave it null.
struct DecimalKey {
    const char* key;
    const char* label;
    const char* description;
    const char* message;
};
// Entry i belongs to DecimalEdits[i] and DecimalUpDowns[i], so the number of entries has to match
// the size of those arrays.
const DecimalKey kDecimalKeys[] = {
    {"Qty_CustomDecimal", "数量小数位数(1…8)", "数量自定义小数位数", "数量自定义小数位数0-8之间"},
    {"Pri_CustomDecimal", "单价小数位数(1…8)", "单价自定义小数位数", "单价自定义小数位数0-8之间"},
    {"Sum_CustomDecimal", "金额小数位数(1…8)", "金额自定义小数位数", "金额自定义小数位数0-8之间"},
    {"Dis_CustomDecimal", "折扣小数位数(1…8)", "折扣自定义小数位数", "折扣自定义小数位数0-8之间"},
    {"Tax_CustomDecimal", "税率小数位数(1…8)", "税率自定义小数位数", "税率自定义小数位数0-8之间"},
};
const DecimalKey kFixKeys[] = {
    {"Fix_Qty_Decimal", "数量小数位数不足用零补齐", "数量小数位数不足用零补足", nullptr},
    {"Fix_Pri_Decimal", "单价小数位数不足用零补齐", "单价小数位数不足用零补足", nullptr},
    {"Fix_Sum_Decimal", "金额小数位数不足用零补齐", "金额小数位数不足用零补足", nullptr},
};

// Costing box items and the codes 1009 takes for them.
const char* const kCostItems[] = {"不使用同一成本算法", "加权平均法", "先进先出法", "后进先出法", "手工指定法"};
// Parallel to kCostItems: box item 0 sends 255, and items 1 to 4 send 0 to 3. LoadSettings does
// the reverse mapping, so the two must change together.
constexpr int kCostCodes[] = {255, 0, 1, 2, 3};

// The option blocks the dialog writes: name and first option; a block sends 30 values.
struct SaveBlock {
    const char* name;
    int first;
    // How many of the 30 values come from real options; the remaining places are sent as 0.
    int count;
};
// USEROPTION4 covers options 91 to 100 and pads with 20 zeros. Numbers between the listed ranges,
// such as 101 to 130, belong to no block here and are not sent by this dialog.
constexpr SaveBlock kSaveBlocks[] = {{"AAAAAFQ", 1, 30},       {"USEROPTION2", 31, 30},   {"USEROPTION3", 61, 30},
                                     {"USEROPTION4", 91, 10},  {"USEROPTION11", 131, 30}, {"USEROPTION12", 161, 30},
                                     {"USEROPTION20", 201, 30}};

// The further parameters of the pages, in the order they are written. Combos store the item
// index; check boxes "True" or "False"; numbers are written as the number they parse to.
enum class ParamKind { Text, Float, Int, Index, Check };
// One parameter and its control. A Check becomes a check box; otherwise a field with items becomes
// a combo, editable unless its kind is Index, and a field without items becomes a line edit.
struct ParamField {
    // Server parameter name and object name in one; loading, saving and the findChild calls all
    // find the control by it.
    const char* key;
    int page; // 0 系统配置, 1 报警设置, 2 支付接口, 3 微信端
    ParamKind kind;
    const char* label;
    // Shown until a stored value arrives. It serves line edits and editable combos; an Index combo
    // starts at its first item and a check box starts unticked.
    const char* defaultValue;
    const char* description;
    std::initializer_list<const char*> items;
};
// A new entry is enough to get a control, loading and saving, because those loops all walk this
// table. For Index fields the item order is stored data: in BillFigureMode the blank first item is
// 0 and the length by width by height formula is 1, so new items belong at the end.
const ParamField kParamFields[] = {
    {"ServeRate", 0, ParamKind::Float, "免费上门服务金额比率 (%)", "20", "免费上门服务金额比率", {}},
    {"ServeTerm", 0, ParamKind::Float, "免费上门服务期限 (年)", "1", "免费上门服务期限", {}},
    {"OrderAddDate", 0, ParamKind::Float, "订货日期自动加 (天)", "1", "订货日期自动增加的天数", {}},
    {"BusinessLicenseWarn", 1, ParamKind::Int, "许可证报警天数", "", "许可证报警报警天数", {}},
    {"ApprobateLicenseWarn", 1, ParamKind::Int, "营业执照报警天数", "", "营业执照报警天数", {}},
    {"DeliveryManMode", 0, ParamKind::Index, "送货员使用模式", "", "销售单送货员使用模式", {"送货员", "备　注"}},
    {"BillFigureMode", 0, ParamKind::Index, "单据长宽高模式", "", "单据长宽高使用模式",
     {"", "长x宽x高=数量", "毛重-皮重-扣重=数量", "材料数量+损耗I+损耗II=数量", "长x宽x高x份数=数量", "(长X宽X高)/1000000=数量",
      "(长X宽X高X份数)/1000000000=数量"}},
    {"BillReferQtyMode", 0, ParamKind::Index, "参考数量计算模式", "", "参考数量计算模式",
     {"数量*参考关系=参考数量", "参考数量*参考关系=数量", "参考数量/数量=参考关系", "数量/参考数量=参考关系", "参考数量/参考关系=数量"}},
    {"BillMasterInvoice", 0, ParamKind::Index, "单据整单开票模式", "", "单据整单开票模式", {"整单开票模式", "发货信息模式"}},
    {"BuyDefaultTaxRate", 0, ParamKind::Float, "进货默认税率 (%)", "0", "进货默认税率", {}},
    {"SaleDefaultTaxRate", 0, ParamKind::Float, "销售默认税率 (%)", "0", "销售默认税率", {}},
    {"UsePos", 0, ParamKind::Check, "是否使用货位", "", "是否使用货位", {}},
    {"PosSimpleMode", 0, ParamKind::Index, "货位模式", "", "简易货位模式", {"简易货位", "标准货位", "强制货位"}},
    {"PosMode", 0, ParamKind::Index, "货位使用模式", "", "货位使用模式", {"货位", "供应商"}},
    {"PosName", 0, ParamKind::Text, "货位定制名称", "", "货位定制名称", {}},
    {"PrintSumField", 0, ParamKind::Text, "单据打印时使用合并列产生数据集", "", "单据时打印使用合并列产生数据集", {}},
    {"AutoBackupDay", 0, ParamKind::Text, "是否使用系统自动备份", "", "自动备份",
     {"不使用系统自动备份", "每次退出提示备份", "每天自动备份一次", "一周自动备份一次", "一月自动备份一次"}},
    {"AutoBackupTime", 0, ParamKind::Text, "自动备份时间", "", "自动备份时间", {}},
    {"AutoDelBackupDay", 0, ParamKind::Text, "是否使用自动删除备份", "", "自动删除备份", {"不使用自动删除备份", "自动删除一周前的备份", "自动删除一月前的备份"}},
    {"ClientReceivableUp", 0, ParamKind::Float, "客户默认应收上限", "0", "客户应收上限", {}},
    {"PAY_AliBaAppID", 2, ParamKind::Text, "支付宝企业ID(AppID)", "", "支付宝企业ID(AppID)", {}},
    {"PAY_AliBaKeyFile", 2, ParamKind::Text, "支付宝RSA私钥(Key)", "rsa_private_key.pem", "支付宝企业密匙(Key)", {}},
    {"PAY_WeiXinAppID", 2, ParamKind::Text, "微信企业ID(AppID)", "", "微信支付企业ID(AppID)", {}},
    {"PAY_WeiXinKeyID", 2, ParamKind::Text, "微信API密钥(key)", "", "微信支付企业密码(Key)", {}},
    {"PAY_WeiXinMchID", 2, ParamKind::Text, "微信商户号(MCHID)", "", "微信支付商户号(MCHID)", {}},
    {"BuyOrderWarnDay", 1, ParamKind::Int, "采购订单提前报警天数", "", "采购订单提前报警天数", {}},
    {"SaleOrderWarnDay", 1, ParamKind::Int, "销售订单提前报警天数", "", "销售订单提前报警天数", {}},
    {"PictureCompress", 0, ParamKind::Check, "不压缩", "", "是否压缩图片", {}},
    {"PictureQuality", 0, ParamKind::Int, "清晰度", "100", "商品图片清晰度", {"200", "150", "100", "75", "50", "30"}},
    {"PictureWidth", 0, ParamKind::Int, "宽", "600", "商品图片宽", {}},
    {"PictureHeight", 0, ParamKind::Int, "高", "400", "商品图片高", {}},
    {"WeiXinOrderTimeLimit", 3, ParamKind::Float, "订单取消时限 (小时)", "24", "微信订单取消时限", {"1", "6", "12", "24", "36"}},
    {"WeiXinSetupKey", 3, ParamKind::Text, "授权KEY", "", "微信授权KEY", {}},
    {"WeiXinSetupCustomer", 3, ParamKind::Text, "Customer", "", "微信授权Customer", {}},
    {"WeiXinSetupSecret", 3, ParamKind::Text, "Secret", "", "微信授权Secret", {}},
    {"WeiXinSetupUserID", 3, ParamKind::Text, "UserID", "", "微信授权UserID", {}},
    {"WeiXinSetupDecide", 3, ParamKind::Text, "智能判断", "", "微信授权Decide", {}},
    {"WeiXinCompanyID", 3, ParamKind::Text, "微信推送企业ID", "", "微信推送企业ID", {}},
    {"IsWeiXinPublicMsg", 3, ParamKind::Check, "启动微信公众号消息(销售单,零售单)", "", "启动微信公众号消息", {}},
};

// Turns a control into the text to store. The control must be one that newParamControl made for
// the same field: an Index field without items would be a line edit, and `box` would be null in
// the Index case.
QString paramValue(QWidget* w, const ParamField& f)
{
    if (auto* c = qobject_cast<QCheckBox*>(w))
        return c->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
    auto* box = qobject_cast<QComboBox*>(w);
    const QString text = box ? box->currentText() : static_cast<QLineEdit*>(w)->text();
    switch (f.kind) {
    case ParamKind::Index:
        return QString::number(box->currentIndex());
    case ParamKind::Float:
        return QString::number(ParseFloat(text));
    case ParamKind::Int:
        return QString::number(ParseInt(text));
    default:
        return text;
    }
}

// The counterpart of paramValue. Setting a combo from code does not emit activated(), so loading
// neither triggers the backup-number conversion nor overwrites PosName; a check box does emit
// toggled(), which the UsePos handler relies on.
void showParamValue(QWidget* w, const ParamField& f, const QString& value)
{
    if (auto* c = qobject_cast<QCheckBox*>(w))
        c->setChecked(TextToBool(value));
    else if (auto* box = qobject_cast<QComboBox*>(w)) {
        // An editable combo takes the stored value as free text, so it can show a value that is
        // not among its items, for example 80 for the picture quality.
        if (f.kind == ParamKind::Index)
            box->setCurrentIndex(ParseInt(value));
        else
            box->setEditText(value);
    } else
        static_cast<QLineEdit*>(w)->setText(f.kind == ParamKind::Text ? value : QString::number(f.kind == ParamKind::Int ? ParseInt(value) : ParseFloat(value)));
}

// The control is returned without a parent; adding it to a form layout gives it one. The caller
// must do that, or nothing owns it.
QWidget* newParamControl(const ParamField& f)
{
    QWidget* w = nullptr;
    if (f.kind == ParamKind::Check) {
        w = new QCheckBox(QString::fromUtf8(f.label));
    } else if (f.items.size() > 0) {
        auto* box = new QComboBox;
        box->setEditable(f.kind != ParamKind::Index);
        for (const char* t : f.items)
            box->addItem(QString::fromUtf8(t));
        if (f.kind == ParamKind::Index)
            box->setCurrentIndex(0);
        else
            box->setEditText(QString::fromUtf8(f.defaultValue));
        w = box;
    } else {
        w = new QLineEdit(QString::fromUtf8(f.defaultValue));
    }
    // Without this name the control would be skipped silently on load and save, since both look it
    // up with findChild.
    w->setObjectName(QLatin1String(f.key));
    return w;
}

// A backup combo shows the number its chosen text stands for, as the closing backup reads it.
QString backupNumber(const QString& text)
{
    // Choosing the weekly backup gives "7" and never backing up gives "-1". Text that is none of
    // these sentences is taken as a number already, so a typed 3 stays "3".
    static const std::pair<const char*, const char*> kNumbers[] = {
        {"不使用系统自动备份", "-1"}, {"每次退出提示备份", "0"},   {"每天自动备份一次", "1"},      {"一周自动备份一次", "7"},
        {"一月自动备份一次", "30"},   {"不使用自动删除备份", "0"}, {"自动删除一周前的备份", "7"}, {"自动删除一月前的备份", "30"}};
    for (const auto& [item, number] : kNumbers)
        if (text == QString::fromUtf8(item))
            return QLatin1String(number);
    return QString::number(ParseInt(text));
}

// The position is the button id and the stored UseVocation value.
const char* const kVocations[] = {"通用行业", "科技行业", "钢材行业"};
// The description panel of each trade kind; the fourth describes the reference quantities.
const char* const kVocationMemos[] = {
    "",
    "科技行业：启用上门服务，菜单中有上门服务单和服务状况查询，销售单显示服务信息。",
    "颜色尺码：商品按颜色和尺码录入单据、查询和统计库存。",
    "参考数量：单据和查询中使用并显示商品的参考数量。",
};

// A column the result does not have reads as empty text instead of failing.
QString rowText(TClientDataSet& ds, const char* name)
{
    TField* f = ds.FindField(QLatin1String(name));
    return f ? f->AsString() : QString();
}

// Strict parsing: blank text, "20.0" or "5a" give ok = false, while surrounding spaces are
// accepted.
int wholeNumber(const QString& text, bool* ok)
{
    return text.trimmed().toInt(ok);
}

void warn(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("警告"), text, QStringLiteral("myok"), answer);
}

// Columns are row number, option name and state, where the state is "True" or blank. Cell editing
// is off because changes must go through ToggleOption, which also updates the hidden index table.
QTableWidget* newOptionGrid(QWidget* page, const char* name)
{
    auto* grid = new QTableWidget(0, 3, page);
    grid->setObjectName(QLatin1String(name));
    grid->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("配置类名"), QStringLiteral("允许")});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setColumnWidth(0, 48);
    grid->setColumnWidth(1, 360);
    grid->setColumnWidth(2, 60);
    grid->verticalHeader()->hide();
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(grid);
    return grid;
}

// The option grids keep their column widths and hidden columns in the workstation's WinGrid.Dat
// as the string grids do: key caption_grid_suffix, the layout number under MasterSetup.
QString optionGridLayoutKey(const QTableWidget* grid, int suffix)
{
    // For the first grid this gives the window title followed by _Input_Grid_1. It uses the
    // top-level window's title, so the grid's page must already sit in the dialog; changing the
    // title or the grid name would orphan saved layouts.
    return grid->window()->windowTitle().trimmed() + QLatin1Char('_') + grid->objectName() + QLatin1Char('_') + QString::number(suffix);
}

void restoreOptionGridLayout(QTableWidget* grid, int suffix)
{
    const TIniFile ini(GridLayoutFileName(), false);
    const QString key = optionGridLayoutKey(grid, suffix);
    const QString section = key + QLatin1Char('_') + QString::number(ini.ReadInteger(QStringLiteral("MasterSetup"), key, 0));
    // A missing section reads as 0 columns, so this test covers both the first start and a layout
    // saved for a different number of columns; the default widths then stay.
    if (ini.ReadInteger(section, QStringLiteral("ColCount"), 0) != grid->columnCount())
        return;
    const QStringList widths = ini.ReadString(section, QStringLiteral("ColWidth")).split(u',');
    const QStringList shown = ini.ReadString(section, QStringLiteral("ColVisibe")).split(u',');
    for (int col = 0; col < grid->columnCount(); ++col) {
        bool ok = false;
        // A hidden column is saved with width -1, which fails the test below and leaves its
        // default width for when it is shown again. For "48,-1,60" with "1,0,1" the middle column
        // is hidden and keeps 360. An entry missing from the list counts as visible.
        const int w = widths.value(col).trimmed().toInt(&ok);
        if (ok && w > 0)
            grid->setColumnWidth(col, w);
        grid->setColumnHidden(col, shown.value(col).trimmed() == QLatin1String("0"));
    }
}

void saveOptionGridLayout(const QTableWidget* grid, int suffix)
{
    TIniFile ini(GridLayoutFileName(), false);
    const QString key = optionGridLayoutKey(grid, suffix);
    const int number = ini.ReadInteger(QStringLiteral("MasterSetup"), key, 0);
    const QString section = key + QLatin1Char('_') + QString::number(number);
    QStringList widths, shown;
    for (int col = 0; col < grid->columnCount(); ++col) {
        widths << (grid->isColumnHidden(col) ? QStringLiteral("-1") : QString::number(grid->columnWidth(col)));
        shown << (grid->isColumnHidden(col) ? QStringLiteral("0") : QStringLiteral("1"));
    }
    // The layout number is written back even when it was only the default 0, so the key exists
    // next to the section it points to. The misspelled "ColVisibe" is the name in the file and
    // must stay equal to the one the restore reads.
    ini.WriteInteger(QStringLiteral("MasterSetup"), key, number);
    ini.WriteInteger(section, QStringLiteral("ColCount"), grid->columnCount());
    ini.WriteString(section, QStringLiteral("ColWidth"), widths.join(u','));
    ini.WriteString(section, QStringLiteral("ColVisibe"), shown.join(u','));
    ini.UpdateFile();
}

// The payment tests' order numbers: a prefix and the time to the second.
QString payTestNumber(const char* prefix)
{
    // "WX" plus 14 digits makes 16 characters; without an AM/PM mark in the format, hh is the
    // 24-hour clock.
    return QLatin1String(prefix) + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
}

// Cells that were never filled have no item at all; they read as empty, which is how blank filler
// rows are recognised. A row of -1 is covered too.
QString cell(const QTableWidget* grid, int row, int col)
{
    const QTableWidgetItem* it = grid->item(row, col);
    return it ? it->text() : QString();
}

// A new item passes into the table's ownership; an existing one is reused, so it keeps its other
// properties.
void setCell(QTableWidget* grid, int row, int col, const QString& text)
{
    if (QTableWidgetItem* it = grid->item(row, col))
        it->setText(text);
    else
        grid->setItem(row, col, new QTableWidgetItem(text));
}

} // namespace sysconfigui

using namespace sysconfigui;

TfrmSystemConfig::TfrmSystemConfig(QWidget* parent) : TfrmBaseForm(parent), m_options(new TClientDataSet)
{
    setObjectName(QStringLiteral("frmSystemConfig"));
    setWindowTitle(QStringLiteral("用户配置"));
    // close() leads to deletion of the form, so no pointer to it may be used once the event loop
    // has run after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    m_options->RemoteServer = DataModule1 ? &DataModule1->ComConnect : nullptr;

    auto* root = new QVBoxLayout(this);
    ConBook = new QTabWidget(this);
    ConBook->setObjectName(QStringLiteral("ConBook"));
    root->addWidget(ConBook);

    tsCompany = new QWidget;
    auto* company = new QFormLayout(tsCompany);
    for (const CompanyKey& k : kCompanyKeys) {
        // This field is left out of CompanyEdits, and writeCompany and LoadSettings both treat it
        // separately for that reason.
        if (QLatin1String(k.key) == QLatin1String("CO_CorpType")) {
            CorpType_Box = new QComboBox;
            for (const char* t : kCorpTypes)
                CorpType_Box->addItem(QString::fromUtf8(t));
            company->addRow(QString::fromUtf8(k.label), CorpType_Box);
            continue;
        }
        auto* e = new QLineEdit;
        e->setObjectName(QLatin1String(k.key));
        CompanyEdits << e;
        company->addRow(QString::fromUtf8(k.label), e);
    }
    ConBook->addTab(tsCompany, QStringLiteral("公司信息"));

    tsSystem = new QWidget;
    auto* sys = new QFormLayout(tsSystem);
    edtNetworkID = new QLineEdit;
    edtBarCutRight = new QLineEdit(QStringLiteral("0"));
    edtBillRowCount = new QLineEdit(QStringLiteral("20"));
    cbxMemoGridRowCount = new QComboBox;
    cbxMemoGridRowCount->setEditable(true);
    cbxMemoGridRowCount->addItems({QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("6")});
    CostMode_Box = new QComboBox;
    for (const char* t : kCostItems)
        CostMode_Box->addItem(QString::fromUtf8(t));
    // Nothing selected means that saving leaves the costing method alone, until LoadSettings has
    // chosen an item.
    CostMode_Box->setCurrentIndex(-1);
    sys->addRow(QStringLiteral("门店网点ID号（1…999）"), edtNetworkID);
    sys->addRow(QStringLiteral("条码扫描去尾数（0…10）"), edtBarCutRight);
    sys->addRow(QStringLiteral("单据录入行数（2…999）"), edtBillRowCount);
    sys->addRow(QStringLiteral("销售单显示表格型备注（0为不显示）"), cbxMemoGridRowCount);
    sys->addRow(QStringLiteral("是否使用同一成本算法"), CostMode_Box);
    // Builds an edit with a button beside it. The ID and the name are passed as member pointers,
    // so the handler reads and changes the form's current values when it runs, not copies taken
    // while the page was built.
    auto pickerRow = [this](QFormLayout* form, const QString& label, QLineEdit*& edit, void (TfrmSystemConfig::*click)(), QString TfrmSystemConfig::*id,
                         QString TfrmSystemConfig::*shown) {
        edit = new QLineEdit;
        auto* button = new QPushButton(QStringLiteral("…"));
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(button);
        form->addRow(label, row);
        connect(button, &QPushButton::clicked, this, click);
        QLineEdit* e = edit;
        // Typing does not choose: leaving the edit shows the chosen name again, or clears the choice.
        connect(edit, &QLineEdit::editingFinished, this, [this, e, id, shown] {
            if (e->text().trimmed().isEmpty()) {
                this->*id = QString();
                this->*shown = QString();
            }
            e->setText(this->*shown);
        });
    };
    pickerRow(sys, QStringLiteral("门店对应的仓库"), MenKtypeEdit, &TfrmSystemConfig::MenKtypeEditButtonClick, &TfrmSystemConfig::MenStockID,
              &TfrmSystemConfig::m_menStockName);
    pickerRow(sys, QStringLiteral("总部单位"), edtCenter, &TfrmSystemConfig::edtCenterButtonClick, &TfrmSystemConfig::CenterID,
              &TfrmSystemConfig::m_centerName);
    pickerRow(sys, QStringLiteral("开单快速建客户默认分类"), edtPhoneClientClass, &TfrmSystemConfig::edtPhoneClientClassButtonClick,
              &TfrmSystemConfig::PhoneCreateClientID, &TfrmSystemConfig::m_phoneClassName);
    // The garment profiles enter sizes and colours in their own grid forms.
    gbxGridInputMode = new QGroupBox(QStringLiteral("单据录入模式"));
    auto* entry = new QFormLayout(gbxGridInputMode);
    cbxGridInputMode = new QComboBox;
    cbxGridInputMode->addItems({QStringLiteral("合计数量"), QStringLiteral("尺码多列"), QStringLiteral("颜色多列"), QStringLiteral("明细格式")});
    cbxGridInputMode->setCurrentIndex(1);
    cbxSizeHeaderMode = new QComboBox;
    cbxSizeHeaderMode->addItems({QStringLiteral("多层尺码模式"), QStringLiteral("单行尺码模式")});
    cbxSizeHeaderMode->setCurrentIndex(0);
    entry->addRow(QStringLiteral("单据数量录入方式"), cbxGridInputMode);
    entry->addRow(QStringLiteral("表格尺码显示模式"), cbxSizeHeaderMode);
    sys->addRow(gbxGridInputMode);
    ConBook->addTab(tsSystem, QStringLiteral("系统配置"));

    tsDecimal = new QWidget;
    auto* dec = new QFormLayout(tsDecimal);
    for (size_t i = 0; i < DecimalEdits.size(); ++i) {
        DecimalEdits[i] = new QLineEdit;
        DecimalEdits[i]->setObjectName(QLatin1String(kDecimalKeys[i].key));
        // The up-down beside the edit: only its arrows show, its position follows the edit.
        QSpinBox* upDown = DecimalUpDowns[i] = new QSpinBox;
        upDown->setObjectName(QStringLiteral("UpDown%1").arg(i + 1));
        upDown->setRange(0, 8);
        upDown->setFixedWidth(18);
        upDown->setFocusPolicy(Qt::NoFocus);
        upDown->setStyleSheet(QStringLiteral("QSpinBox { color: transparent; selection-color: transparent; }"));
        connect(DecimalEdits[i], &QLineEdit::textChanged, upDown, [upDown](const QString& text) {
            bool ok = false;
            const int v = text.trimmed().toInt(&ok);
            if (ok && v >= upDown->minimum() && v <= upDown->maximum()) {
                // Blocked so that typing is not rewritten: without it, "03" would move the arrows
                // to 3, which would call UpDownClick and replace the text with "3". Text outside 0
                // to 8 leaves the arrows at their last good position.
                const QSignalBlocker quiet(upDown);
                upDown->setValue(v);
            }
        });
        connect(upDown, &QSpinBox::valueChanged, this, [this, i](int) { UpDownClick(int(i)); });
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addWidget(DecimalEdits[i]);
        row->addWidget(upDown);
        dec->addRow(QString::fromUtf8(kDecimalKeys[i].label), row);
    }
    for (size_t i = 0; i < FixDecimalBoxes.size(); ++i) {
        FixDecimalBoxes[i] = new QCheckBox(QString::fromUtf8(kFixKeys[i].label));
        dec->addRow(FixDecimalBoxes[i]);
    }
    // The button ids, 0 for rounding and 1 for cutting off, are the stored values; LoadSettings
    // looks the button up by id and writeParams saves checkedId(). The first is ticked as the
    // default, so the group has a choice before loading.
    auto radioGroup = [&](const QString& title, QButtonGroup*& group) {
        auto* box = new QGroupBox(title);
        auto* lay = new QHBoxLayout(box);
        group = new QButtonGroup(box);
        int id = 0;
        for (const QString& t : {QStringLiteral("四舍五入"), QStringLiteral("末尾截断")}) {
            auto* r = new QRadioButton(t);
            group->addButton(r, id++);
            lay->addWidget(r);
        }
        group->button(0)->setChecked(true);
        dec->addRow(box);
    };
    radioGroup(QStringLiteral("单据金额进位模式"), rgpBillRasureMode);
    radioGroup(QStringLiteral("单据扣重进位模式"), rgpTareRasureMode);
    ConBook->addTab(tsDecimal, QStringLiteral("小数位数"));

    // Indexed by ParamField::page. Page 0 shares the form layout of the system page, while the
    // other three get a page of their own.
    QFormLayout* fieldPages[] = {sys, nullptr, nullptr, nullptr};
    const char* extraPages[] = {nullptr, "报警设置", "支付接口", "微信端"};
    std::array<QWidget*, 4> pageWidgets{tsSystem, nullptr, nullptr, nullptr};
    for (int i = 1; i < 4; ++i) {
        pageWidgets[size_t(i)] = new QWidget;
        fieldPages[i] = new QFormLayout(pageWidgets[size_t(i)]);
    }
    for (const ParamField& f : kParamFields) {
        QWidget* w = newParamControl(f);
        if (f.kind == ParamKind::Check)
            fieldPages[f.page]->addRow(w);
        else
            fieldPages[f.page]->addRow(QString::fromUtf8(f.label), w);
    }
    // The alarm page goes in straight after the decimals. Payment and WeChat pages are added
    // further down, once the option grids and the extra payment controls exist.
    ConBook->insertTab(ConBook->indexOf(tsDecimal) + 1, pageWidgets[1], QString::fromUtf8(extraPages[1]));

    const char* gridNames[] = {"Input_Grid", "Query_Grid", "Other_Grid"};
    const char* pageNames[] = {"录单配置", "查账配置", "其它配置"};
    for (int i = 0; i < 3; ++i) {
        auto* page = new QWidget;
        // Page number 1 to 3, matching the NUMBER column of the option rows. ToggleOption reads it
        // back through the grid's parent widget, so the grid has to stay a direct child of this
        // page.
        page->setProperty("Tag", i + 1);
        OptionGrids[size_t(i)] = newOptionGrid(page, gridNames[i]);
        QTableWidget* grid = OptionGrids[size_t(i)];
        grid->installEventFilter(this);
        connect(grid, &QTableWidget::cellDoubleClicked, this, [this, grid](int row, int) { ToggleOption(grid, row); });
        // Connected after newOptionGrid has set the default widths, so those do not count as a
        // change. The destructor saves the layouts when this flag is set.
        connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { m_gridLayoutChanged = true; });
        ConBook->addTab(page, QString::fromUtf8(pageNames[i]));
    }
    pickerRow(fieldPages[2], QStringLiteral("支付宝科目"), edtAliBaAccount, &TfrmSystemConfig::edtAliBaAccountButtonClick,
              &TfrmSystemConfig::AliBaAccountID, &TfrmSystemConfig::m_aliBaAccountName);
    pickerRow(fieldPages[2], QStringLiteral("微信支付科目"), edtWeiXinAccount, &TfrmSystemConfig::edtWeiXinAccountButtonClick,
              &TfrmSystemConfig::WeiXinAccountID, &TfrmSystemConfig::m_weiXinAccountName);
    Button1 = new QPushButton(QStringLiteral("微信支付测试"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("支付宝支付测试"));
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(Button1, &QPushButton::clicked, this, &TfrmSystemConfig::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmSystemConfig::Button2Click);
    {
        auto* tests = new QHBoxLayout;
        tests->addWidget(Button1);
        tests->addWidget(Button2);
        tests->addStretch();
        fieldPages[2]->addRow(tests);
    }
    // From here on the controls of these pages are descendants of the dialog. findChild could not
    // reach them earlier, because their pages had no parent.
    ConBook->addTab(pageWidgets[2], QString::fromUtf8(extraPages[2]));
    ConBook->addTab(pageWidgets[3], QString::fromUtf8(extraPages[3]));
    // Positions are set up only while they are in use.
    if (auto* usePos = findChild<QCheckBox*>(QStringLiteral("UsePos")))
        connect(usePos, &QCheckBox::toggled, this, [this](bool on) {
            // Once the books are open the position settings are locked, and ticking the box must
            // not unlock them. While loading, the flag may still be unset; LoadSettings settles
            // the enabled state itself at its end.
            if (m_booksOpen)
                return;
            for (const char* key : {"PosSimpleMode", "PosMode", "PosName"})
                if (auto* w = findChild<QWidget*>(QLatin1String(key)))
                    w->setEnabled(on);
        });
    if (auto* posMode = findChild<QComboBox*>(QStringLiteral("PosMode")))
        connect(posMode, &QComboBox::activated, this, [this, posMode](int) {
            if (auto* name = findChild<QLineEdit*>(QStringLiteral("PosName")))
                name->setText(posMode->currentText());
        });
    tsVocation = new QWidget;
    auto* vocation = new QVBoxLayout(tsVocation);
    auto* vocationBox = new QGroupBox(QStringLiteral("软件行业性质"));
    auto* vocationLay = new QVBoxLayout(vocationBox);
    rgpVocation = new QButtonGroup(vocationBox);
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(kVocations[i]));
        rgpVocation->addButton(r, i);
        vocationLay->addWidget(r);
    }
    vocation->addWidget(vocationBox);
    PnlMemos = new QStackedWidget(tsVocation);
    PnlMemos->setObjectName(QStringLiteral("PnlMemos"));
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(QString::fromUtf8(kVocationMemos[i]));
        panel->setObjectName(QStringLiteral("PnlMemo%1").arg(i));
        panel->setWordWrap(true);
        panel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        PnlMemos->addWidget(panel);
    }
    connect(rgpVocation, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            PnlMemos->setCurrentIndex(id);
    });
    // Ticked after the connection is made, so the matching description panel is selected through
    // the same handler.
    rgpVocation->button(0)->setChecked(true);
    vocation->addWidget(PnlMemos, 1);
    // Placed behind the third option grid by looking up that page's index, which keeps the
    // position right whatever tabs stand before it.
    ConBook->insertTab(ConBook->indexOf(OptionGrids[2]->parentWidget()) + 1, tsVocation, QStringLiteral("行业配置"));
    for (const char* key : {"AutoBackupDay", "AutoDelBackupDay"}) {
        // The chosen sentence is replaced by its number at once, because these are Text fields and
        // saving stores exactly what the box shows: picking the monthly backup leaves "30" in it
        // and on the server.
        auto* box = findChild<QComboBox*>(QLatin1String(key));
        connect(box, &QComboBox::activated, this, [box](int) { box->setEditText(backupNumber(box->currentText())); });
    }
    auto* backupTime = findChild<QLineEdit*>(QStringLiteral("AutoBackupTime"));
    backupTime->setToolTip(QStringLiteral("此时间之后退出才备份"));
    connect(backupTime, &QLineEdit::editingFinished, this, [backupTime] {
        const QString t = backupTime->text().trimmed();
        // Blank is allowed. "17:00" and "7:05:30" pass; "25:00" or "1700" bring the message and
        // put the cursor back into the field.
        if (t.isEmpty() || QTime::fromString(t, QStringLiteral("H:mm")).isValid() || QTime::fromString(t, QStringLiteral("H:mm:ss")).isValid())
            return;
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("你所输入的时间格式不正确，请重新输入，正确的格式如[17:00]！"),
                        QStringLiteral("myok"), answer);
        backupTime->setFocus();
    });
    // The key reads the other way round from the label: ticked, stored as "True", means pictures
    // are not compressed. Using clicked() keeps the warning away while stored values are loaded.
    connect(findChild<QCheckBox*>(QStringLiteral("PictureCompress")), &QCheckBox::clicked, this, [](bool on) {
        if (on)
            warn(QStringLiteral("不压缩图片，图片过大会使商品资料和报表。过慢或卡死，请谨慎选择！"));
    });
    // Item 1 is the weighted average. The message explains the consequence but does not undo the
    // choice, and it does not appear when loading selects the item.
    connect(CostMode_Box, &QComboBox::activated, this, [](int item) {
        if (item != 1)
            return;
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"),
                        QStringLiteral("如果您选择了加权平均算法，我们将在保存数据时为您自动的合并\r库存商品，如果您不想合并，请不要统一的使用加权平均算法！"),
                        QStringLiteral("myok"), answer);
    });
    // A hidden table that ties each option number to its page, its row there and its state. It is
    // the source for saving; the visible grids are just its display.
    SetupIDGrid = new QTableWidget(0, 4, this);
    SetupIDGrid->setObjectName(QStringLiteral("SetupIDGrid"));
    SetupIDGrid->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OK_Button = new QPushButton(QStringLiteral("确定(&Y)"));
    Close_Button = new QPushButton(QStringLiteral("取消(&C)"));
    buttons->addWidget(OK_Button);
    buttons->addWidget(Close_Button);
    root->addLayout(buttons);
    connect(OK_Button, &QPushButton::clicked, this, &TfrmSystemConfig::OK_ButtonClick);
    connect(Close_Button, &QPushButton::clicked, this, &TfrmSystemConfig::Close_ButtonClick);
    // The system page is taller than a 1000-pixel screen: it scrolls, and the dialog is as tall
    // as its pages where there is room, its buttons always on the screen.
    const int needed = sizeHint().height();
    // The wanted height was measured before this call, while the page still reported its full
    // contents.
    ScrollPageContents(tsSystem);
    FitFormHeight(this, needed);
    FormCreate();
}

TfrmSystemConfig::~TfrmSystemConfig()
{
    // The grids are still alive here, since child widgets are destroyed later by the base class.
    // Suffixes 1 to 3 must match the ones Execute restores with.
    if (m_gridLayoutChanged)
        for (int i = 0; i < 3; ++i)
            saveOptionGridLayout(OptionGrids[size_t(i)], i + 1);
    // The data set has no Qt parent, so it is released by hand.
    delete m_options;
}

void TfrmSystemConfig::UpDownClick(int index)
{
    // Setting the text fires textChanged, which puts the same value back into the arrows with
    // signals blocked, so the two do not call each other in a loop.
    DecimalEdits[size_t(index)]->setText(QString::number(DecimalUpDowns[size_t(index)]->value()));
}

// Writes the named fields of the pages as the save would, then reloads the parameter cache: the
// payment tests run with what was just typed.
void TfrmSystemConfig::writeFieldsNow(std::initializer_list<const char*> keys)
{
    // These writes go straight to the server without the checks in SaveSettings, and cancelling
    // the dialog afterwards does not take them back. A key that is not in kParamFields is ignored.
    for (const char* key : keys)
        for (const ParamField& f : kParamFields)
            if (QLatin1String(f.key) == QLatin1String(key))
                if (QWidget* w = findChild<QWidget*>(QLatin1String(key)))
                    SrvSetSysParam(QLatin1String(key), paramValue(w, f), QString::fromUtf8(f.description));
    LoadSysParams();
}

void TfrmSystemConfig::Button1Click()
{
    // Writing comes first, because the payment window is meant to run with the values just typed.
    // The test charges 0.01.
    writeFieldsNow({"PAY_WeiXinAppID", "PAY_WeiXinKeyID", "PAY_WeiXinMchID"});
    double paid = 0;
    ShowWeiXinPay(payTestNumber("WX"), paid, 0.01);
}

void TfrmSystemConfig::Button2Click()
{
    writeFieldsNow({"PAY_AliBaAppID", "PAY_AliBaKeyFile"});
    double amount = 0.01;
    ShowAliBaPay(payTestNumber("ALi"), amount);
}

void TfrmSystemConfig::SetupGrids()
{
    SetupIDGrid->setHorizontalHeaderLabels(
        {QStringLiteral("对应ORDER号"), QStringLiteral("对应的页号"), QStringLiteral("对应的行号"), QStringLiteral("对应状态")});
    // Covers the edits in CompanyEdits; the company type box is a separate control.
    for (QLineEdit* e : CompanyEdits)
        e->setEnabled(true);
}

bool TfrmSystemConfig::LoadSettings()
{
    TClientDataSet rows;
    rows.RemoteServer = m_options->RemoteServer;
    SrvQueryBasicTable(GetUserID(), GetCompanyID(), QStringLiteral("AAAACHN"), rows);
    // The company query is not decisive: when it opened no data, the loop is skipped and the edits
    // stay as they are. The parameter query further down does end the load when it fails.
    for (rows.Active() ? rows.First() : void(); rows.Active() && !rows.Eof(); rows.Next()) {
        const QString name = rowText(rows, "SUBNAME");
        const QString value = rowText(rows, "SUBVALUE");
        if (name == QLatin1String("CO_CorpType")) {
            // Stored as the zero-based list position, as writeCompany saves it; blank or
            // unreadable text gives 0, the first entry.
            CorpType_Box->setCurrentIndex(value.toInt());
            continue;
        }
        for (QLineEdit* e : CompanyEdits)
            if (e->objectName() == name)
                e->setText(value);
    }
    rows.Close();

    // The same data set is reused, so it had to be closed first. On failure the user sees the
    // server's message and the option grids are not filled.
    if (!ShowResultCodeMessage(SrvQueryBasicTable(GetUserID(), GetCompanyID(), QStringLiteral("AAAAAFH"), rows)))
        return false;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const QString name = rowText(rows, "SUBNAME");
        const QString value = rowText(rows, "SUBVALUE");
        if (name == QLatin1String("NetworkID"))
            edtNetworkID->setText(value);
        else if (name == QLatin1String("BarCutRight"))
            edtBarCutRight->setText(value);
        else if (name == QLatin1String("BillRowCount"))
            edtBillRowCount->setText(value);
        else if (name == QLatin1String("MemoGridRowCount"))
            cbxMemoGridRowCount->setEditText(value);
        else if (name == QLatin1String("BillRasureMode") || name == QLatin1String("TareRasureMode")) {
            QButtonGroup* g = name.startsWith(u'B') ? rgpBillRasureMode : rgpTareRasureMode;
            // A value with no matching button leaves the default choice ticked.
            if (QAbstractButton* b = g->button(value.toInt()))
                b->setChecked(true);
        }
        // A second chain is fine because a row has one name: it matches at most one branch here or
        // above. The two grid modes are stored counting from 1, so a stored 2 selects index 1.
        if (name == QLatin1String("MenStockID"))
            MenStockID = value;
        else if (name == QLatin1String("CenterID"))
            CenterID = value;
        else if (name == QLatin1String("GridInputMode"))
            cbxGridInputMode->setCurrentIndex(ParseInt(value) - 1);
        else if (name == QLatin1String("SizeHeaderMode"))
            cbxSizeHeaderMode->setCurrentIndex(ParseInt(value) - 1);
        else if (name == QLatin1String("PhoneCreateClientID"))
            PhoneCreateClientID = value;
        else if (name == QLatin1String("PAY_AliBaAccountID"))
            AliBaAccountID = value;
        else if (name == QLatin1String("PAY_WeiXinAccountID"))
            WeiXinAccountID = value;
        // Text that is not a number counts as 0, the general trade. The kind actually ticked is
        // remembered so that OptionValues can tell later whether the user changed it.
        if (name == QLatin1String("UseVocation")) {
            bool isNumber = false;
            const int kind = value.trimmed().toInt(&isNumber);
            if (QAbstractButton* b = rgpVocation->button(isNumber ? kind : 0))
                b->setChecked(true);
            m_loadedVocation = rgpVocation->checkedId();
        }
        // Runs for all rows, so a parameter gets its control filled by name alone. Rows that match
        // no entry pass through without effect.
        for (const ParamField& f : kParamFields)
            if (name == QLatin1String(f.key))
                if (auto* w = findChild<QWidget*>(name))
                    showParamValue(w, f, value);
        for (size_t i = 0; i < DecimalEdits.size(); ++i)
            if (name == QLatin1String(kDecimalKeys[i].key))
                DecimalEdits[i]->setText(value);
        for (size_t i = 0; i < FixDecimalBoxes.size(); ++i)
            if (name == QLatin1String(kFixKeys[i].key))
                FixDecimalBoxes[i]->setChecked(value.toLower() == QLatin1String("true"));
    }
    rows.Close();

    // The names are looked up after the loop, since the IDs may arrive in any row order. An empty
    // ID gives an empty name without a lookup. These names are also what the picker edits return
    // to when focus leaves them.
    m_menStockName = MenStockID.isEmpty() ? QString() : ycb::GetLongNameByID(QStringLiteral("AAAAAEO"), MenStockID);
    m_centerName = CenterID.isEmpty() ? QString() : ycb::GetLongNameByID(QStringLiteral("AAAAABY"), CenterID);
    m_phoneClassName = PhoneCreateClientID.isEmpty() ? QString() : ycb::GetLongNameByID(QStringLiteral("AAAAABY"), PhoneCreateClientID);
    // The payment accounts default to the bank accounts kept for them.
    if (AliBaAccountID.isEmpty())
        AliBaAccountID = QStringLiteral("000010000400501");
    if (WeiXinAccountID.isEmpty())
        WeiXinAccountID = QStringLiteral("000010000400502");
    m_aliBaAccountName = ycb::GetLongNameByID(QStringLiteral("AAAAAMF()"), AliBaAccountID);
    m_weiXinAccountName = ycb::GetLongNameByID(QStringLiteral("AAAAAMF()"), WeiXinAccountID);
    MenKtypeEdit->setText(m_menStockName);
    edtCenter->setText(m_centerName);
    edtPhoneClientClass->setText(m_phoneClassName);
    edtAliBaAccount->setText(m_aliBaAccountName);
    edtWeiXinAccount->setText(m_weiXinAccountName);
    // The shop warehouse can be edited in mode 'm' alone, and the head office is hidden in modes
    // 'm' and 'j'. writeParams uses the same condition before it writes CenterID, so a hidden
    // field is not saved.
    const QChar deploy = AppInfo().DeployMode;
    MenKtypeEdit->setEnabled(deploy == QLatin1Char('m'));
    edtCenter->setVisible(deploy != QLatin1Char('m') && deploy != QLatin1Char('j'));

    // A missing or malformed method counts as none; any other stored code leaves no selection.
    bool ok = false;
    const int costing = GetSysParam(QStringLiteral("SameCostingMode"), QString()).trimmed().toInt(&ok);
    // Reverse of kCostCodes: blank or "-1" selects item 0, "0" to "3" select items 1 to 4, and
    // something like "7" gives -1. With no selection SaveSettings skips the costing call, so an
    // unknown method is not overwritten.
    const int item = !ok || costing == -1 ? 0 : (costing >= 0 && costing <= 3 ? costing + 1 : -1);
    CostMode_Box->setCurrentIndex(item);
    // Two editions have a fixed method: FZ the weighted average, MY none in common. The selection
    // is still sent on saving, so the fixed choice replaces whatever was stored.
    if (AppInfo().IndustryCode == QLatin1String("FZ")) {
        CostMode_Box->setCurrentIndex(1);
        CostMode_Box->setEnabled(false);
    } else if (AppInfo().IndustryCode == QLatin1String("MY")) {
        CostMode_Box->setCurrentIndex(0);
        CostMode_Box->setEnabled(false);
    }
    // Set when the books are open. From then on the costing method and the position settings can
    // be seen but not edited.
    m_booksOpen = GetSysParam(QStringLiteral("INIOVER"), QString()).trimmed() == QLatin1String("1");
    const bool usePos = findChild<QCheckBox*>(QStringLiteral("UsePos"))->isChecked();
    if (m_booksOpen)
        CostMode_Box->setEnabled(false);
    // This has the last word over what the UsePos handler did during the loop. With the books not
    // yet open, UsePos itself stays usable and the other three follow its tick.
    for (const char* key : {"UsePos", "PosSimpleMode", "PosMode", "PosName"})
        findChild<QWidget*>(QLatin1String(key))->setEnabled(!m_booksOpen && (usePos || QLatin1String(key) == QLatin1String("UsePos")));

    return ShowResultCodeMessage(
        SrvQueryBasicTable(GetUserID(), GetCompanyID(), QStringLiteral("AAAAAFQ Order By [Order]"), *m_options));
}

void TfrmSystemConfig::LoadOptionGrids()
{
    for (QTableWidget* g : OptionGrids)
        g->setRowCount(0);
    SetupIDGrid->setRowCount(0);
    // Counts the rows handed out per page, so options of different pages may come mixed in the
    // result and still be numbered without gaps.
    std::array<int, 3> used{};
    if (!m_options->Active())
        return;
    for (m_options->First(); !m_options->Eof(); m_options->Next()) {
        const int page = rowText(*m_options, "NUMBER").toInt();
        const QString status = rowText(*m_options, "STATS").toInt() == 1 ? QStringLiteral("True") : QString();
        int pageRow = 0;
        // A row with another page number is not shown, but it still enters the hidden table below
        // with row 0. Its state is kept and saved unchanged, as no click can reach it.
        if (page >= 1 && page <= 3) {
            QTableWidget* g = OptionGrids[size_t(page - 1)];
            pageRow = ++used[size_t(page - 1)];
            g->setRowCount(pageRow);
            setCell(g, pageRow - 1, 0, QString::number(pageRow));
            setCell(g, pageRow - 1, 1, rowText(*m_options, "ShortName"));
            setCell(g, pageRow - 1, 2, status);
        }
        // If the third option of page 2 has number 45 and is on, the entry reads 45, 2, 3, True.
        // ToggleOption searches by the middle two, and OptionValues uses the first and last.
        const int r = SetupIDGrid->rowCount();
        SetupIDGrid->setRowCount(r + 1);
        setCell(SetupIDGrid, r, 0, rowText(*m_options, "ORDER"));
        setCell(SetupIDGrid, r, 1, QString::number(page));
        setCell(SetupIDGrid, r, 2, QString::number(pageRow));
        setCell(SetupIDGrid, r, 3, status);
    }
    // Fills up to 16 rows for looks. The extra rows have no number in column 0, and ToggleOption
    // ignores them because of that.
    for (QTableWidget* g : OptionGrids)
        if (g->rowCount() < kMinOptionRows)
            g->setRowCount(kMinOptionRows);
}

void TfrmSystemConfig::ToggleOption(QTableWidget* grid, int row)
{
    // Also covers a row of -1, which the grid reports when Enter is pressed without a current
    // cell.
    if (cell(grid, row, 0).trimmed().isEmpty())
        return;
    const QString status = cell(grid, row, 2).isEmpty() ? QStringLiteral("True") : QString();
    setCell(grid, row, 2, status);
    const int page = grid->parentWidget()->property("Tag").toInt();
    // The hidden table counts rows from 1, the grid from 0: a double click on index 3 of the query
    // grid looks for page 2, row 4. Without this update the change would be visible but never
    // saved.
    for (int r = 0; r < SetupIDGrid->rowCount(); ++r)
        if (cell(SetupIDGrid, r, 1).toInt() == page && cell(SetupIDGrid, r, 2).toInt() == row + 1)
            setCell(SetupIDGrid, r, 3, status);
}

std::array<int, 301> TfrmSystemConfig::OptionValues() const
{
    std::array<int, 301> v{};
    // Starting from the cached options keeps the value of any option that has no row in the table.
    // Index 0 is unused, so the option number is the index, and kSysOptionCount must not exceed
    // 300.
    for (int n = 1; n <= kSysOptionCount; ++n)
        v[size_t(n)] = SysOption(n) ? 1 : 0;
    for (int r = 0; r < SetupIDGrid->rowCount(); ++r) {
        bool ok = false;
        const int n = cell(SetupIDGrid, r, 0).toInt(&ok);
        // A row whose number is unreadable or out of range is skipped, which also protects the
        // array from a bad index.
        if (ok && n >= 1 && n <= kSysOptionCount)
            v[size_t(n)] = cell(SetupIDGrid, r, 3).trimmed().isEmpty() ? 0 : 1;
    }
    // Option 100 rules out 9 and 26. This is applied after the grid values, so it wins over ticks
    // the user left there.
    if (v[100] == 1)
        v[9] = v[26] = 0;
    // A changed trade kind resets the door-to-door service (17) and the reference quantities (24);
    // the technology trade has the service.
    const QString profile = AppInfo().IndustryCode;
    // If the kind stays as loaded, options 17 and 24 keep what the grids say. Going from 0 to 1
    // yields 17 on and 24 off; going from 1 to 2 turns both off, even if the user has just ticked
    // them.
    if ((profile == QLatin1String("BZ") || profile == QLatin1String("CM")) && rgpVocation->checkedId() != m_loadedVocation) {
        v[17] = v[24] = 0;
        if (rgpVocation->checkedId() == 1)
            v[17] = 1;
    }
    return v;
}

// Accepts a whole number from low to high, both included. With blankPasses an empty field is valid
// as well; without it, blank fails like any other text that is not a number.
bool TfrmSystemConfig::checkField(QLineEdit* edit, int low, int high, bool blankPasses, const QString& message)
{
    if (blankPasses && edit->text().trimmed().isEmpty())
        return true;
    bool ok = false;
    const int n = wholeNumber(edit->text(), &ok);
    if (ok && n >= low && n <= high)
        return true;
    // Climbs the parents because the edit may sit several levels below the tab, for instance
    // inside a scroll area. The page is brought to front before the message, so the focus set
    // afterwards lands on a visible field.
    for (QWidget* p = edit->parentWidget(); p; p = p->parentWidget())
        if (ConBook->indexOf(p) >= 0)
            ConBook->setCurrentWidget(p);
    warn(message);
    edit->setFocus();
    return false;
}

void TfrmSystemConfig::writeCompany()
{
    // A separate counter, since the company type has no edit: the entry after it, CO_SaleScope, is
    // number 8 in the table but takes edit 7. Advancing the counter for the combo too would shift
    // all later values by one field.
    int edit = 0;
    for (const CompanyKey& k : kCompanyKeys) {
        const QString value = QLatin1String(k.key) == QLatin1String("CO_CorpType") ? QString::number(CorpType_Box->currentIndex())
                                                                                    : CompanyEdits[edit++]->text();
        SrvSetCompanyParam(QLatin1String(k.key), value, QString::fromUtf8(k.description));
    }
}

void TfrmSystemConfig::writeParams()
{
    SrvSetSysParam(QStringLiteral("NetworkID"), edtNetworkID->text(), QStringLiteral("门店网点ID"));
    SrvSetSysParam(QStringLiteral("BarCutRight"), edtBarCutRight->text(), QStringLiteral("条码截右"));
    SrvSetSysParam(QStringLiteral("BillRowCount"), edtBillRowCount->text().trimmed(), QStringLiteral("单据行数"));
    SrvSetSysParam(QStringLiteral("MemoGridRowCount"), cbxMemoGridRowCount->currentText().trimmed(), QStringLiteral("单据备注表格行数"));
    for (size_t i = 0; i < DecimalEdits.size(); ++i)
        SrvSetSysParam(QLatin1String(kDecimalKeys[i].key), DecimalEdits[i]->text().trimmed(),
                       QString::fromUtf8(kDecimalKeys[i].description));
    for (size_t i = 0; i < FixDecimalBoxes.size(); ++i)
        SrvSetSysParam(QLatin1String(kFixKeys[i].key), FixDecimalBoxes[i]->isChecked() ? QStringLiteral("True") : QStringLiteral("False"),
                       QString::fromUtf8(kFixKeys[i].description));
    SrvSetSysParam(QStringLiteral("BillRasureMode"), QString::number(rgpBillRasureMode->checkedId()), QStringLiteral("单据金额进位模式"));
    SrvSetSysParam(QStringLiteral("TareRasureMode"), QString::number(rgpTareRasureMode->checkedId()), QStringLiteral("单据扣重进位模式"));
    const QString profile = AppInfo().IndustryCode;
    // These two editions store trade kind 2 whatever the buttons say, and they alone write the two
    // garment entry modes at the end.
    const bool fixedTrade = profile == QLatin1String("FZ") || profile == QLatin1String("MY");
    SrvSetSysParam(QStringLiteral("UseVocation"), QString::number(fixedTrade ? 2 : rgpVocation->checkedId()), QStringLiteral("软件行业性质"));
    SrvSetSysParam(QStringLiteral("MenStockID"), MenStockID, QStringLiteral("门店仓库ID"));
    SrvSetSysParam(QStringLiteral("PAY_AliBaAccountID"), AliBaAccountID, QStringLiteral("支付宝对应科目："));
    SrvSetSysParam(QStringLiteral("PAY_WeiXinAccountID"), WeiXinAccountID, QStringLiteral("微信支付对应科目"));
    SrvSetSysParam(QStringLiteral("PhoneCreateClientID"), PhoneCreateClientID, QStringLiteral("开单快速建客户默认分类ID"));
    const QChar deploy = AppInfo().DeployMode;
    // The same ID is stored under both names, so a new head office replaces the two together.
    if (deploy != QLatin1Char('m') && deploy != QLatin1Char('j')) {
        SrvSetSysParam(QStringLiteral("CenterID"), CenterID, QStringLiteral("总部单位ID"));
        SrvSetSysParam(QStringLiteral("ShopID"), CenterID, QString());
    }
    // The check boxes, combos and edits of the table are written in table order, each converted by
    // paramValue.
    for (const ParamField& f : kParamFields)
        if (QWidget* w = findChild<QWidget*>(QLatin1String(f.key)))
            SrvSetSysParam(QLatin1String(f.key), paramValue(w, f), QString::fromUtf8(f.description));
    // The date of the last backup is set once, on the first save.
    if (GetSysParam(QStringLiteral("LastBakupDate"), QString()).trimmed().isEmpty())
        SrvSetSysParam(QStringLiteral("LastBakupDate"), GetBusinessDate().toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral("上次备份时间"));
    if (fixedTrade) {
        // Stored counting from 1, the reverse of the subtraction in LoadSettings: index 1, sizes
        // in columns, is saved as 2.
        SrvSetSysParam(QStringLiteral("GridInputMode"), QString::number(cbxGridInputMode->currentIndex() + 1), QStringLiteral("单据尺码录入方式"));
        SrvSetSysParam(QStringLiteral("SizeHeaderMode"), QString::number(cbxSizeHeaderMode->currentIndex() + 1), QStringLiteral("表格尺码显示模式"));
    }
}

// All field checks come before the first write, so a rejected entry leaves the server untouched.
// Writing then goes company, parameters, costing method, options; a refusal in the last two keeps
// the dialog open, but what went before is already stored.
bool TfrmSystemConfig::SaveSettings()
{
    if (!checkField(edtBillRowCount, 2, 999, false, QStringLiteral("主表格录入行数必须在2-999之间")))
        return false;
    bool memoOk = false;
    // Checked by hand because checkField takes a line edit and this is an editable combo. The list
    // offers 0 to 6, while typed numbers up to 20 are accepted.
    const int memo = wholeNumber(cbxMemoGridRowCount->currentText(), &memoOk);
    if (!memoOk || memo < 0 || memo > 20) {
        ConBook->setCurrentWidget(tsSystem);
        warn(QStringLiteral("备注表格行数必须在0-20之间"));
        cbxMemoGridRowCount->setFocus();
        return false;
    }
    for (size_t i = 0; i < DecimalEdits.size(); ++i)
        if (!checkField(DecimalEdits[i], 0, 8, false, QString::fromUtf8(kDecimalKeys[i].message)))
            return false;
    if (!checkField(edtNetworkID, 1, 999, true, QStringLiteral("网点ID数必须是在1-999之间")))
        return false;
    // Normalised before writing, so "007" is stored as "7". A blank number is allowed and stays
    // blank, which is why it is tested first.
    if (!edtNetworkID->text().trimmed().isEmpty())
        edtNetworkID->setText(QString::number(edtNetworkID->text().trimmed().toInt()));
    if (!checkField(edtBarCutRight, 0, 10, false, QStringLiteral("条码扫描去尾数必须在0-10之间")))
        return false;
    edtBarCutRight->setText(QString::number(edtBarCutRight->text().trimmed().toInt()));

    writeCompany();
    writeParams();

    const int item = CostMode_Box->currentIndex();
    // The item doubles as index into kCostCodes, so -1 must not get through. Item 2, first in
    // first out, sends code 1.
    if (item >= 0) {
        const QVariantList r = CallServer(1009, {GetUserID(), GetCompanyID(), kCostCodes[item], 0});
        if (!ShowResultCodeMessage(ResultCode(r)))
            return false;
    }

    // Taken once for all blocks, so they describe the same state of the grids.
    const std::array<int, 301> values = OptionValues();
    for (const SaveBlock& b : kSaveBlocks) {
        // Four leading arguments, 30 values and a closing 0 make 35 in each call. For USEROPTION11
        // value 0 is option 131 and value 29 is option 160.
        QVariantList args{GetUserID(), GetCompanyID(), QString(), QLatin1String(b.name)};
        for (int i = 0; i < 30; ++i)
            args << (i < b.count ? values[size_t(b.first + i)] : 0);
        args << 0;
        // An answer of -1 ends the save at this block; the blocks before it have already been
        // written.
        if (ResultCode(CallServer(1008, args)) == -1) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("数据库中无记录！"), QStringLiteral("myok"), answer);
            return false;
        }
    }
    return true;
}

void TfrmSystemConfig::Execute()
{
    // Offline the settings can be looked at but not saved.
    if (DataModule1 && !DataModule1->IsOnline)
        OK_Button->setEnabled(false);
    const QString profile = AppInfo().IndustryCode;
    const int brand = Brand().BrandKind;
    // The trade page is for two editions and is withheld for three brand kinds. The tab is hidden
    // rather than removed, so its buttons still exist for loading and saving.
    const bool tradePage = (profile == QLatin1String("BZ") || profile == QLatin1String("CM")) && brand != 2 && brand != 3 && brand != 4;
    ConBook->setTabVisible(ConBook->indexOf(tsVocation), tradePage);
    gbxGridInputMode->setVisible(profile == QLatin1String("FZ") || profile == QLatin1String("MY"));
    SetupGrids();
    for (int i = 0; i < 3; ++i)
        restoreOptionGridLayout(OptionGrids[size_t(i)], i + 1);
    // Restoring widths fires sectionResized and sets the flag; clearing it here means that only
    // later changes make the destructor save the layouts.
    m_gridLayoutChanged = false;
    // Lets the form, which is already shown, paint itself before the server queries hold up the
    // thread.
    QCoreApplication::processEvents();
    if (LoadSettings()) {
        LoadOptionGrids();
        ConBook->setCurrentWidget(tsSystem);
    }
}

void TfrmSystemConfig::OK_ButtonClick()
{
    if (!SaveSettings())
        return;
    // The program works from cached options and parameters, so both are read again and applied
    // before the main window is told. With no MDI area there is no window to notify and the
    // message is left out.
    LoadSysOptions();
    LoadSysParams();
    ApplySysParams();
    if (QMdiArea* area = MainMdiArea())
        PostWindowMessage(area->window(), 1130, 0);
    close();
}

void TfrmSystemConfig::Close_ButtonClick() { close(); }

void TfrmSystemConfig::MenKtypeEditButtonClick()
{
    ycb::TBaseArray picks;
    // Cancelling, or confirming without a record, keeps the earlier choice. ID and name must be
    // set together, because the edit falls back to the stored name when focus leaves it.
    if (!SelectBasic(QLatin1Char('K'), QLatin1Char(' '), QString(), QString(), QString(), 0, 0, picks) || picks.isEmpty())
        return;
    MenStockID = picks.first().SelfID;
    m_menStockName = picks.first().LongName;
    MenKtypeEdit->setText(m_menStockName);
}

void TfrmSystemConfig::edtPhoneClientClassButtonClick()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('B'), QLatin1Char(' '), QString(), QString(), QString(), 0, quint16(0x0008), picks) || picks.isEmpty())
        return;
    // Just a class record will do, as new customers are filed under it; a single customer is
    // refused with a message and the earlier choice stays.
    if (!ycb::IsClassRecord(QStringLiteral("AAAAABY"), picks.first().SelfID)) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("只能选择分类!"), QStringLiteral("myok"), answer);
        return;
    }
    PhoneCreateClientID = picks.first().SelfID;
    m_phoneClassName = picks.first().LongName;
    edtPhoneClientClass->setText(m_phoneClassName);
}

// Shared by both payment accounts; the references let it change the ID and name members of the
// caller's account. The number passed to the picker is the beginning of both default accounts set
// in LoadSettings.
void TfrmSystemConfig::pickPayAccount(QString& id, QString& shown, QLineEdit* edit)
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('A'), QLatin1Char(' '), QString(), QStringLiteral("0000100004"), QString(), 0, 0, picks) || picks.isEmpty())
        return;
    id = picks.first().SelfID;
    shown = picks.first().LongName;
    edit->setText(shown);
}

void TfrmSystemConfig::edtAliBaAccountButtonClick() { pickPayAccount(AliBaAccountID, m_aliBaAccountName, edtAliBaAccount); }
void TfrmSystemConfig::edtWeiXinAccountButtonClick() { pickPayAccount(WeiXinAccountID, m_weiXinAccountName, edtWeiXinAccount); }

void TfrmSystemConfig::edtCenterButtonClick()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('B'), QLatin1Char(' '), QString(), QString(), QString(), 0, 0, picks) || picks.isEmpty())
        return;
    // The head office supplies the shops from its warehouse.
    if (ycb::GetFieldByID(QStringLiteral("AAAAABY"), picks.first().SelfID, QStringLiteral("StockID")).trimmed().isEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"),
                        QStringLiteral("往来单位[") + picks.first().LongName + QStringLiteral("]没有选择对应仓库，不能设置为总部仓库！"),
                        QStringLiteral("myok"), answer);
        return;
    }
    CenterID = picks.first().SelfID;
    m_centerName = picks.first().LongName;
    edtCenter->setText(m_centerName);
}

void TfrmSystemConfig::keyPressEvent(QKeyEvent* e)
{
    // Escape closes without saving, the same as the cancel button. Enter moves on to the next
    // control like Tab instead of confirming the form.
    if (e->key() == Qt::Key_Escape) {
        Close_ButtonClick();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    TfrmBaseForm::keyPressEvent(e);
}

bool TfrmSystemConfig::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* grid = qobject_cast<QTableWidget*>(watched);
        const int key = static_cast<QKeyEvent*>(e)->key();
        // In the option grids Enter switches the current option, so it has to be caught before the
        // table sees it. Returning true ends the event here and keeps keyPressEvent from moving
        // the focus as well.
        if (grid && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            ToggleOption(grid, grid->currentRow());
            return true;
        }
        // Escape is handled here too, so that it closes the form while a grid has the focus.
        if (grid && key == Qt::Key_Escape) {
            Close_ButtonClick();
            return true;
        }
    }
    return TfrmBaseForm::eventFilter(watched, e);
}

void ShowSystemConfig()
{
    // Not deleted here: the form removes itself on close. It is shown first and filled afterwards,
    // since Execute expects the form to be on the screen.
    auto* w = new TfrmSystemConfig;
    w->ShowForm();
    w->Execute();
}
