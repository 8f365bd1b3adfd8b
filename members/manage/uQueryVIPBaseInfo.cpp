/*
 * Serves six member card lists in one window class, chosen by a view letter: cards, birthdays,
 * spending, stored-value summary, card types and discount bands. The table kViews describes each
 * list, and ShowView applies it in order: controls, columns, rights, then LoadView, which fetches
 * the rows and fills the visible grid beside a hidden link grid. The row actions read record
 * number, ID and state from that link grid, so its column positions are shared by fillView and the
 * handlers. Windows of other areas are reached through CardListOpeners, and an opener that is not
 * set leaves its buttons disabled.
 */
#include "members/manage/uQueryVIPBaseInfo.h"

#include "members/manage/CardImport.h"
#include "members/manage/MemberMethods.h"

#include "members/manage/CardTypeEditors.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/lookup/Lunar.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

namespace ycb::members {

namespace {

// How a column's cell is made from its field.
enum class CardCell {
    Text,      // the field as text
    Trim,      // blanks trimmed
    Money,     // an amount
    Qty,       // a number as stored
    State,     // 使用 / 停用 / 挂失
    Period,    // the limit period's wording
    Lunar,     // 是 when 1
    Sold,      // 已售 when "1"
    TickOne,   // √ when 1
    TickT,     // √ when 'T'
    YesNo,     // 0 否, 1 是
    ExtTick,   // √ when the card's type extends, else one blank
    ExtText,   // the field only when the type extends
    ExtPeriod, // the period only when the type extends
    ExtSpan,   // the field only when the type extends with the custom span
    Amount,    // rounded as an amount
    Discount,  // rounded as a discount
};

// cell decides the text cellText makes; control and type go to the grid, where they also decide
// whether the column is summed in the footer.
struct ListColumn {
    const char* caption;
    const char* field;
    CardCell cell;
    TControlType control;
    TDataTypePro type;
};

// Used by views C and B. Two positions are fixed: SelectedCardNo reads the card number from grid
// column 1, and setSelectedState writes the state to column 5.
const ListColumn kCardColumns[] = {
    {"会员卡号", "CARDNO", CardCell::Text, ctDefault, dpString},
    {"发卡日期", "HandOutDate", CardCell::Text, ctDefault, dpString},
    {"有效止期", "ValidDate", CardCell::Text, ctDefault, dpString},
    {"会员类型", "MemberTypeName", CardCell::Text, ctDefault, dpString},
    {"卡状态", "CardState", CardCell::State, ctDefault, dpString},
    {"往来单位", "LongName", CardCell::Trim, ctDefault, dpString},
    {"会员姓名", "HolderName", CardCell::Text, ctDefault, dpString},
    {"余额", "BalanceMoney", CardCell::Money, ctCurrency, dpString},
    {"初始积分", "IntegralFirst", CardCell::Qty, ctDefault, dpQuantity},
    {"证件号码", "HolderID", CardCell::Text, ctDefault, dpString},
    {"车牌号", "CarName", CardCell::Text, ctDefault, dpString},
    {"识别号", "VINNumber", CardCell::Text, ctDefault, dpString},
    {"会员生日", "HolderBirth", CardCell::Text, ctDefault, dpString},
    {"农历生日", "HolderLunar", CardCell::Text, ctDefault, dpString},
    {"农历提醒", "IsBirthLunar", CardCell::Lunar, ctDefault, dpString},
    {"会员电话", "HolderTel", CardCell::Text, ctDefault, dpString},
    {"会员性别", "HolderSex", CardCell::Text, ctDefault, dpString},
    {"会员等级", "HolderRank", CardCell::Text, ctDefault, dpString},
    {"会员地址", "HolderAdd", CardCell::Text, ctDefault, dpString},
    {"销售状态", "DirectSell", CardCell::Sold, ctDefault, dpString},
    {"备注", "Memo", CardCell::Text, ctDefault, dpString},
};

// The card number has to stay first here too, as the log button takes it from column 1. The Ext
// cells stay blank for a card whose type does not extend.
const ListColumn kSpendingColumns[] = {
    {"会员卡号", "CARDNO", CardCell::Text, ctDefault, dpString},
    {"发卡日期", "HandOutDate", CardCell::Text, ctDefault, dpString},
    {"有效止期", "ValidDate", CardCell::Text, ctDefault, dpString},
    {"会员类型", "MemberTypeName", CardCell::Text, ctDefault, dpString},
    {"卡状态", "CardState", CardCell::State, ctDefault, dpString},
    {"往来单位", "LongName", CardCell::Text, ctDefault, dpString},
    {"会员姓名", "HolderName", CardCell::Text, ctDefault, dpString},
    {"证件号码", "HolderID", CardCell::Text, ctDefault, dpString},
    {"会员电话", "HolderTel", CardCell::Text, ctDefault, dpString},
    {"会员性别", "HolderSex", CardCell::Text, ctDefault, dpString},
    {"会员等级", "HolderRank", CardCell::Text, ctDefault, dpString},
    {"会员地址", "HolderAdd", CardCell::Text, ctDefault, dpString},
    {"扩展功能|扩展", "Extend", CardCell::ExtTick, ctDefault, dpString},
    {"扩展功能|金额限制", "LimitSumTo", CardCell::ExtText, ctDefault, dpString},
    {"扩展功能|次数限制", "LimitCount", CardCell::ExtText, ctDefault, dpString},
    {"扩展功能|时段设置", "LimitPeriodTime", CardCell::ExtPeriod, ctDefault, dpString},
    {"扩展功能|开始时间", "LimitUserBegin", CardCell::ExtSpan, ctDefault, dpString},
    {"扩展功能|结束时间", "LimitUserEnd", CardCell::ExtSpan, ctDefault, dpString},
    {"消费信息|消费次数", "UsedCount", CardCell::Qty, ctDefault, dpQuantity},
    {"消费信息|剩余次数", "LastCount", CardCell::Qty, ctDefault, dpQuantity},
    {"消费信息|上次消费时间", "LastDate", CardCell::Text, ctDefault, dpString},
    {"消费信息|上次消费金额", "LastSumTo", CardCell::Text, ctDefault, dpString},
    {"消费信息|上次折扣率（％）", "LastRate", CardCell::Text, ctDefault, dpString},
    {"消费信息|上次折扣优惠金额", "LastDiscountSumTo", CardCell::Text, ctDefault, dpString},
    {"消费信息|累计消费金额", "NowSumTo", CardCell::Money, ctCurrency, dpString},
    {"消费信息|下次折扣率（％）", "NowRate", CardCell::Text, ctDefault, dpString},
    {"消费信息|累计折扣优惠金额", "NowDiscountSumTo", CardCell::Money, ctCurrency, dpString},
};

// One table for both query modes; the mode is sent to the server and does not change the columns.
// The double click opens the log with the card number in the first column.
const ListColumn kSummaryColumns[] = {
    {"卡号", "MemberCode", CardCell::Text, ctDefault, dpString},
    {"卡类型", "MemberTypeName", CardCell::Text, ctDefault, dpString},
    {"姓名", "HolderName", CardCell::Text, ctDefault, dpString},
    {"所属单位", "ClientName", CardCell::Text, ctDefault, dpString},
    {"会员电话", "HolderTel", CardCell::Text, ctDefault, dpString},
    {"操作员", "PersonName", CardCell::Text, ctDefault, dpString},
    {"储值金额|现金充值", "MoneySaveXJ", CardCell::Money, ctCurrency, dpString},
    {"储值金额|银行充值", "MoneySaveYH", CardCell::Money, ctCurrency, dpString},
    {"储值金额|取款", "MoneyDrowOut", CardCell::Money, ctCurrency, dpString},
    {"储值金额|支付", "MoneyBuyBill", CardCell::Money, ctCurrency, dpString},
    {"储值金额|退款", "MoneyBackBill", CardCell::Money, ctCurrency, dpString},
    {"储值金额|结存", "BalanceMoney", CardCell::Money, ctCurrency, dpString},
    {"储值金额|赠送", "LargessSumTo", CardCell::Money, ctCurrency, dpString},
    {"储值金额|最后消费", "LastSumTo", CardCell::Money, ctCurrency, dpString},
};

// The limit columns here show the stored values whether or not the type extends, unlike the Ext
// cells of the spending view.
const ListColumn kTypeColumns[] = {
    {"会员卡类型全名", "MemberTypeName", CardCell::Text, ctDefault, dpString},
    {"会员套餐", "MemberPreferentialName", CardCell::Text, ctDefault, dpString},
    {"工种优惠", "WorkTypePreferentialName", CardCell::Text, ctDefault, dpString},
    {"项目优惠", "RepairPreferentialName", CardCell::Text, ctDefault, dpString},
    {"配件折扣（％）", "Discount", CardCell::Text, ctDefault, dpString},
    {"是否自动折扣", "AutoDiscount", CardCell::TickOne, ctDefault, dpString},
    {"扩展设置", "Extend", CardCell::TickT, ctDefault, dpString},
    {"最高消费额", "LimitSumTo", CardCell::Money, ctCurrency, dpString},
    {"最多使用次数", "LimitCount", CardCell::Qty, ctDefault, dpQuantity},
    {"时段", "LimitPeriodTime", CardCell::Period, ctDefault, dpString},
    {"自定义时段起", "LimitUserBegin", CardCell::Text, ctDefault, dpString},
    {"自定义时段止", "LimitUserEnd", CardCell::Text, ctDefault, dpString},
    {"允许积分", "CanIntegral", CardCell::YesNo, ctDefault, dpString},
    {"使用储值卡", "IsSaveCard", CardCell::YesNo, ctDefault, dpString},
    {"会员关联价", "PriceCaption", CardCell::Text, ctDefault, dpString},
    {"每次最低充值", "MinRecharge", CardCell::Text, ctDefault, dpString},
    {"备注", "Memo", CardCell::Text, ctDefault, dpString},
};

const ListColumn kBandColumns[] = {
    {"会员卡类型", "MemberTypeName", CardCell::Text, ctDefault, dpString},
    {"折扣下限金额", "DiscountBegin", CardCell::Amount, ctCurrency, dpString},
    {"折扣上限金额", "DiscountEnd", CardCell::Amount, ctCurrency, dpString},
    {"折扣比率（％）", "DiscountRate", CardCell::Discount, ctDefault, dpDiscount},
    {"备注", "Memo", CardCell::Text, ctDefault, dpString},
};

// A null among linkFields leaves that hidden column empty, so the meaning of an index stays the
// same between views that share it. tallHeader is set for the two views whose captions have a '|'.
struct ViewDef {
    char letter;
    const char* caption;
    const ListColumn* columns;
    int count;
    bool tallHeader;
    bool totals;
    const char* linkFields[7]; // hidden columns: 0 the record number, then these fields by index
};

// Index 1 of linkFields must be the ID of the record the view edits or deletes: a card, a type or
// a band. Index 5 is the card state that reissuing tests. The first entry also serves as the
// fallback of viewDef.
const ViewDef kViews[] = {
    {'C', "会员卡管理", kCardColumns, int(std::size(kCardColumns)), false, true,
     {nullptr, "CardID", "MemberTypeID", "ClientID", nullptr, "CardState", nullptr}},
    {'B', "会员生日提醒", kCardColumns, int(std::size(kCardColumns)), false, true,
     {nullptr, "CardID", "MemberTypeID", "ClientID", nullptr, "CardState", nullptr}},
    {'S', "会员卡消费统计", kSpendingColumns, int(std::size(kSpendingColumns)), true, true,
     {nullptr, "CardID", "MemberTypeID", nullptr, nullptr, "CardState", nullptr}},
    {'O', "储值卡消费概况", kSummaryColumns, int(std::size(kSummaryColumns)), true, true, {}},
    {'T', "会员卡类型设置", kTypeColumns, int(std::size(kTypeColumns)), false, false,
     {nullptr, "MemberTypeID", "OssPicUrl", nullptr, nullptr, nullptr, nullptr}},
    {'R', "会员卡自动折扣设置", kBandColumns, int(std::size(kBandColumns)), false, false,
     {nullptr, "AutoID", "MemberTypeID", nullptr, nullptr, nullptr, nullptr}},
};

// An unknown letter falls back to the card list, so the reference is valid for any input;
// ShowMemberCardList turns such letters away before that.
const ViewDef& viewDef(QChar letter)
{
    for (const ViewDef& v : kViews)
        if (QLatin1Char(v.letter) == letter)
            return v;
    return kViews[0];
}

// Values other than 0 and 1 read as lost. Since fieldNumber gives 0 for a null, a card without a
// stored state reads as 使用.
QString cardStateText(int state)
{
    return state == 0 ? QStringLiteral("使用") : state == 1 ? QStringLiteral("停用") : QStringLiteral("挂失");
}

// The card type editor's wording of the limit period.
QString limitPeriodText(int period)
{
    // The position in this array is the stored code, so the order must not change. Codes outside 0
    // to 5 give an empty text.
    static const char* const kTexts[] = {"每单", "每月", "每季", "每年", "总额", "自定义"};
    return period >= 0 && period < 6 ? QString::fromUtf8(kTexts[period]) : QString();
}
// The index of 自定义 in kTexts; with this code the begin and end times of the span apply.
constexpr int kCustomPeriod = 5;

void listSay(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer);
}

// Anything but the OK button counts as a no, including a closed message window.
bool listAsk(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myokcancel"), answer);
    return answer == QLatin1String("myok");
}

// A missing field and a null both give an empty text, which lets one column table serve results
// that lack some fields.
QString fieldText(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Missing and null become 0 here, so a code field that is not filled behaves like code 0 in
// cellText.
double fieldNumber(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

// Makes the text of one cell from the current record. The codes are compared as whole numbers, so
// a fraction is dropped, and a result without the Extend field counts as not extended.
QString cellText(const TClientDataSet& ds, const ListColumn& c)
{
    const bool extend = fieldText(ds, "Extend").trimmed() == QLatin1String("T");
    const int number = int(fieldNumber(ds, c.field));
    switch (c.cell) {
    case CardCell::Text: return fieldText(ds, c.field);
    case CardCell::Trim: return fieldText(ds, c.field).trimmed();
    // Formatted from the number, so an empty amount is rounded as 0 instead of staying blank.
    case CardCell::Money: return RoundByKindText(3, fieldNumber(ds, c.field));
    // Unlike Text, an empty quantity shows as 0.
    case CardCell::Qty: return fieldText(ds, c.field).isEmpty() ? QStringLiteral("0") : fieldText(ds, c.field);
    case CardCell::State: return cardStateText(number);
    case CardCell::Period: return limitPeriodText(number);
    case CardCell::Lunar: return number == 1 ? QStringLiteral("是") : QStringLiteral("否");
    case CardCell::Sold: return fieldText(ds, c.field).trimmed() == QLatin1String("1") ? QStringLiteral("已售") : QStringLiteral("预售");
    case CardCell::TickOne: return number == 1 ? QStringLiteral("√") : QString();
    case CardCell::TickT: return fieldText(ds, c.field).trimmed() == QLatin1String("T") ? QStringLiteral("√") : QString();
    // A null arrives as 0 and shows 否; a code other than 0 and 1 stays blank.
    case CardCell::YesNo: return number == 0 ? QStringLiteral("否") : number == 1 ? QStringLiteral("是") : QString();
    case CardCell::ExtTick: return extend ? QStringLiteral("√") : QStringLiteral(" ");
    case CardCell::ExtText: return extend ? fieldText(ds, c.field) : QString();
    case CardCell::ExtPeriod: return extend ? limitPeriodText(number) : QString();
    case CardCell::ExtSpan:
        // Both conditions are needed: times left over from an earlier setting would otherwise show
        // beside a period such as 每月, where they do not apply.
        return extend && int(fieldNumber(ds, "LimitPeriodTime")) == kCustomPeriod ? fieldText(ds, c.field) : QString();
    case CardCell::Amount: return RoundByKindText(3, fieldNumber(ds, c.field));
    case CardCell::Discount: return RoundByKindText(4, fieldNumber(ds, c.field));
    }
    // Each kind of cell returns above; this is for a value outside the enum.
    return QString();
}

// Blanks around the number are accepted. Text that is no whole number, such as "" or "abc", gives
// 0, which suits the freely typed days box and empty hidden cells.
int textNumber(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

enum : int { kSrvStoredValueSummary = 1331, kSrvDeleteMemberRecord = 1058 };
// A right of its own, tested by btSetMemberClick beside the RightNo of the window.
constexpr int kPointsInitRight = 326;

} // namespace

// One set shared by the whole program, created on the first call, so other parts can fill in their
// openers whatever the order of start-up.
TCardListOpeners& CardListOpeners()
{
    static TCardListOpeners openers;
    return openers;
}

// BasicDataSet points at the base class's own data set, so it needs no freeing, and filtering and
// loading work on the same rows.
TfrmQueryVIPBaseInfo::TfrmQueryVIPBaseInfo(int rightNo, QChar view, QWidget* parent)
    : TfrmBaseQueryForm(parent), View(view), BasicDataSet(&BaseBasicDataSet)
{
    setObjectName(QStringLiteral("frmQueryVIPBaseInfo"));
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    RightNo = rightNo;
    QueryOptions = 0;
    FilterDataSet = BasicDataSet;
    // Taken while m_ownItems is still empty; item() then falls through to the base's toolbar. The
    // window's own buttons are inserted in front of it.
    QAction* before = item(QStringLiteral("tbRefresh"));
    for (const auto& [name, caption] : {std::pair{"tbStart", "启用"}, {"tbStop", "停用"}, {"tbLoss", "挂失"}, {"tbRenewCard", "补卡"},
                                        {"btSetMember", "初始积分"}, {"tbSmallAll", "群发"}}) {
        auto* a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(QLatin1String(name));
        TBToolbar1->insertAction(before, a);
        // The own buttons must be registered before the handler loop below, which looks them up by
        // name through item().
        m_ownItems.insert(a->objectName(), a);
    }
    // Pairs each button with its method; a name must exist either among the own buttons or in the
    // base's toolbar, as the loop connects it without a check.
    const std::pair<const char*, void (TfrmQueryVIPBaseInfo::*)()> handlers[] = {
        {"tbAdd", &TfrmQueryVIPBaseInfo::tbAddClick},       {"tbEdit", &TfrmQueryVIPBaseInfo::tbEditClick},
        {"tbDel", &TfrmQueryVIPBaseInfo::tbDelClick},       {"tbStart", &TfrmQueryVIPBaseInfo::tbStartClick},
        {"tbStop", &TfrmQueryVIPBaseInfo::tbStopClick},     {"tbLoss", &TfrmQueryVIPBaseInfo::tbLossClick},
        {"tbRenewCard", &TfrmQueryVIPBaseInfo::tbRenewCardClick}, {"tbClear", &TfrmQueryVIPBaseInfo::tbClearClick},
        {"btSetMember", &TfrmQueryVIPBaseInfo::btSetMemberClick}, {"tbList", &TfrmQueryVIPBaseInfo::tbListClick},
        {"tbSmallAll", &TfrmQueryVIPBaseInfo::tbSmallAllClick},   {"tbDate", &TfrmQueryVIPBaseInfo::tbDateClick},
    };
    for (const auto& [name, handler] : handlers)
        connect(item(QLatin1String(name)), &QAction::triggered, this, handler);
    // 刷新 runs the whole view again; the base's refresh stays for the filter combos.
    disconnect(item(QStringLiteral("tbRefresh")), &QAction::triggered, this, nullptr);
    // Must follow the disconnect above, which would take this connection away too.
    connect(item(QStringLiteral("tbRefresh")), &QAction::triggered, this, [this] { ShowView(); });
    // The list is loaded again just when the import reports success.
    connect(item(QStringLiteral("tbConversion")), &QAction::triggered, this, [this] {
        if (RunCardImport(this))
            LoadView();
    });
    item(QStringLiteral("tbClear"))->setText(QStringLiteral("清空"));
    item(QStringLiteral("tbConversion"))->setText(QStringLiteral("导入"));
    item(QStringLiteral("tbList"))->setText(QStringLiteral("日志"));

    auto* bar = new QHBoxLayout;
    const auto label = [this, bar](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), pnlTitle);
        l->setObjectName(QLatin1String(name));
        bar->addWidget(l);
        return l;
    };
    const auto combo = [this, bar](const char* name, const QStringList& items) {
        auto* c = new QComboBox(pnlTitle);
        c->setObjectName(QLatin1String(name));
        c->addItems(items);
        bar->addWidget(c);
        return c;
    };
    label("lblFiltrate", "过滤条件：");
    // The position of an entry is the case number in ApplyGridFilter, so both have to change
    // together.
    cbxFiltrate = combo("cbxFiltrate", {QStringLiteral("全部会员卡"), QStringLiteral("正常会员卡"), QStringLiteral("停用会员卡"),
                                        QStringLiteral("挂失会员卡"), QStringLiteral("过期会员卡")});
    label("lblHolderBirth", "提前生日提醒：");
    cbxHolderBirth = combo("cbxHolderBirth", {"0", "1", "2", "3", "4", "5"});
    // Editable, so that more than the five days on offer can be typed; textNumber reads whatever
    // is entered.
    cbxHolderBirth->setEditable(true);
    cbxHolderBirth->setToolTip(QStringLiteral("提前几天开始提醒，0为只当天提醒"));
    cbxHolderBirth->setEditText(QStringLiteral("0"));
    label("lblDays", "天");
    label("lblQueryMode", "查询模式");
    cbxQueryMode = combo("cbxQueryMode", {QStringLiteral("合计操作员"), QStringLiteral("分列操作员")});
    label("lblTime", "时间：");
    lblDate = label("lblDate", "");
    // If the title panel has a layout of another kind, the bar is not attached to it.
    if (auto* l = qobject_cast<QBoxLayout*>(pnlTitle->layout()))
        l->addLayout(bar);
    // The signals are connected after the combos are filled and preset; otherwise adding the first
    // item would already start a load on a window whose columns are not defined.
    connect(cbxFiltrate, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
    connect(cbxHolderBirth, &QComboBox::currentTextChanged, this, [this] { PostRefresh(); });
    // Loads at once rather than posting a refresh. In the stored-value summary this asks for the
    // period again, because fetchViewData does so on each load.
    connect(cbxQueryMode, &QComboBox::currentIndexChanged, this, [this] { LoadView(); });
    // Goes through tbEditClick, which opens the log in the summary view and otherwise the editor,
    // if editing is enabled.
    MainGrid->OnDblClick = [this](QObject*) { tbEditClick(); };
}

TfrmQueryVIPBaseInfo::~TfrmQueryVIPBaseInfo() = default;

// The window's own buttons come first; other names are passed to the base class.
QAction* TfrmQueryVIPBaseInfo::item(const QString& name) const
{
    QAction* own = m_ownItems.value(name);
    return own ? own : ToolItem(name);
}

// Rows outside the data and a missing link grid give an empty text. The handlers use that on
// column 0 to tell a spare row from one with a record.
QString TfrmQueryVIPBaseInfo::LinkCell(int col, int row) const
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    return link && row > 0 && row < link->RowCount() ? link->Cells(col, row).trimmed() : QString();
}

QString TfrmQueryVIPBaseInfo::SelectedCardNo() const
{
    return MainGrid->GetGridCell(1, MainGrid->Row()).trimmed();
}

// Shows what belongs to the view and hides the rest. ApplyGridFilter depends on it, since it looks
// at whether the filter combo was hidden.
void TfrmQueryVIPBaseInfo::setupViewControls()
{
    const ViewDef& v = viewDef(View);
    QueryTitle = QString::fromUtf8(v.caption);
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    const QString letter(View);
    // Tests whether the view's letter occurs in the given set: for view B, "CTR" is false and
    // "CBSOTR" true.
    const auto in = [&letter](const char* views) { return QString::fromLatin1(views).contains(letter); };
    const std::pair<const char*, const char*> items[] = {
        {"tbAdd", "CTR"},         {"tbEdit", "CTR"},      {"tbDel", "CTR"},       {"tbStart", "C"},
        {"tbStop", "C"},          {"tbLoss", "C"},        {"tbRenewCard", "C"},   {"tbClear", "C"},
        {"btSetMember", "CBSOTR"}, {"tbSmallAll", "CBSOTR"}, {"tbRefresh", "CBSOTR"}, {"tbConversion", "CBSTR"},
        {"tbList", "CBSOR"},      {"tbDate", "O"},
    };
    for (const auto& [name, views] : items)
        item(QLatin1String(name))->setVisible(in(views));
    const std::pair<const char*, const char*> controls[] = {
        {"lblFiltrate", "C"}, {"cbxFiltrate", "C"}, {"lblHolderBirth", "B"}, {"cbxHolderBirth", "B"},
        {"lblDays", "B"},     {"lblQueryMode", "O"}, {"cbxQueryMode", "O"},
    };
    for (const auto& [name, views] : controls)
        if (QWidget* w = findChild<QWidget*>(QLatin1String(name)))
            w->setVisible(in(views));
    // The period labels stay hidden until a period has been chosen; fetchViewData shows them on
    // the first load.
    const bool period = View == QLatin1Char('O') && !m_periodStart.isEmpty();
    findChild<QWidget*>(QStringLiteral("lblTime"))->setVisible(period);
    lblDate->setVisible(period);
    if (View == QLatin1Char('B') && !m_closing) {
        // Setting the text would otherwise emit a change and post a refresh while the view is
        // still being set up.
        const QSignalBlocker block(cbxHolderBirth);
        cbxHolderBirth->setEditText(GetSysParam(QStringLiteral("RemindBirthDate"), QStringLiteral("0")));
    }
}

// Needs to run before any row is written, because it builds the grid. Entry i of the table becomes
// column i + 1, behind the row number.
void TfrmQueryVIPBaseInfo::defineViewColumns()
{
    const ViewDef& v = viewDef(View);
    for (int i = 0; i <= v.count; ++i)
        ClearColumnDef(i);
    for (int i = 0; i < v.count; ++i) {
        TQueryColumn& c = Columns[size_t(i + 1)];
        c.ColCaption = QString::fromUtf8(v.columns[i].caption);
        c.ColControlType = v.columns[i].control;
        c.ColDataType = v.columns[i].type;
    }
    DefColCount = v.count + 1;
    // Must equal the size of ViewDef::linkFields and the loop limit in fillView.
    LinkColCount = 7;
    BuildGrid();
    if (v.tallHeader)
        MainGrid->SetHeaderHeight(30);
    MainGrid->SetDrawFooter(v.totals);
    // Marks currency and quantity columns for summing in every view; the sums appear where the
    // view draws a footer.
    for (int i = 0; i < MainGrid->ColCount(); ++i)
        if (TGridCol* c = MainGrid->GridCol(i))
            c->ColSumFooter = c->ControlType() == ctCurrency || c->DataTypePro() == dpQuantity;
}

// Enables everything first and then just takes away, so the checks can stand in any order and a
// button stays usable if none of them objects.
void TfrmQueryVIPBaseInfo::applyActionRights()
{
    const auto disable = [this](std::initializer_list<const char*> names) {
        for (const char* n : names)
            item(QLatin1String(n))->setEnabled(false);
    };
    for (const char* n : {"tbAdd", "tbEdit", "tbDel", "tbSmall", "tbLoss", "tbStop", "tbClear", "tbStart", "btSetMember",
                          "tbRenewCard", "tbConversion", "tbPrint", "tbList", "tbSmallAll"})
        item(QLatin1String(n))->setEnabled(true);
    const bool store = AppInfo().DeployMode == QLatin1Char('m');
    // Tests the pointer before reading IsOnline. The actions that change data go; printing, the
    // log and the group message stay unless a check below removes them.
    if (store || !DataModule1 || !DataModule1->IsOnline)
        disable({"tbAdd", "tbEdit", "tbDel", "tbSmall", "tbLoss", "tbStop", "tbClear", "tbStart", "btSetMember", "tbRenewCard",
                 "tbConversion"});
    // Adding and the state changes hang on right 2, editing and deleting on right 3 and printing
    // on right 5, all under the window's RightNo.
    if (!CheckRight(RightNo, 2, false))
        disable({"tbAdd", "tbLoss", "tbStop", "tbClear", "tbStart"});
    if (!CheckRight(RightNo, 3, false))
        disable({"tbEdit", "tbDel"});
    if (!CheckRight(RightNo, 5, false))
        disable({"tbPrint"});
    // The windows of other areas not installed in this program stay disabled.
    const TCardListOpeners& o = CardListOpeners();
    // The card editor is needed in view C alone; types and discount bands have their own editors,
    // called directly in editSelectedRow.
    if (View == QLatin1Char('C') && !o.cardEditor)
        disable({"tbAdd", "tbEdit", "tbRenewCard"});
    if (!o.spendingInit)
        disable({"btSetMember"});
    if (!o.storedValueLog)
        disable({"tbList"});
    if (!o.groupSms)
        disable({"tbSmallAll"});
}

// The order is fixed: the controls decide the filter, the columns must exist before LoadColCustom
// and the rows, and ShowForm waits for a successful load. A cancelled period thus ends without the
// window being shown.
bool TfrmQueryVIPBaseInfo::ShowView()
{
    setupViewControls();
    defineViewColumns();
    applyActionRights();
    MainGrid->LoadColCustom(QString());
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!LoadView())
        return false;
    ShowForm();
    return true;
}

// Returns false in one case, when the period of the summary view was cancelled and the window is
// closing.
bool TfrmQueryVIPBaseInfo::fetchViewData()
{
    BasicDataSet->Close();
    int code = 0;
    try {
        if (View == QLatin1Char('O')) {
            QString start, end;
            if (!SelectDateRange(QStringLiteral("请选择统计时间"), start, end, false)) {
                // Set before close(), so that what runs during and after it, such as
                // RefreshMessage and runRowAction, leaves the grid alone.
                m_closing = true;
                close();
                return false;
            }
            // Kept after the dialog was confirmed; a filled m_periodStart is also what lets
            // setupViewControls show the labels.
            m_periodStart = start;
            m_periodEnd = end;
            findChild<QWidget*>(QStringLiteral("lblTime"))->setVisible(true);
            lblDate->setVisible(true);
            lblDate->setText(start + QStringLiteral(" 至 ") + end);
            code = PullPrepared(AttachToServer(*BasicDataSet), QStringLiteral("BasicProvider"), [&] {
                // The call takes the first ten characters, so a text like "2024-03-01 00:00:00" is
                // sent as "2024-03-01".
                return ResultCode(CallServer(kSrvStoredValueSummary, {GetUserID(), GetCompanyID(), cbxQueryMode->currentIndex(),
                                                                      start.left(10), end.left(10), 0}));
            });
        } else {
            code = PullPrepared(AttachToServer(*BasicDataSet), QStringLiteral("BasicProvider"), [&] {
                // One call serves the five other views, told apart by the letter. The reminder
                // days are sent for all of them, with text that is no number sent as 0.
                return ResultCode(CallServer(kSrvMemberCardLists, {GetUserID(), GetCompanyID(), QString(View),
                                                                   textNumber(cbxHolderBirth->currentText()), 0}));
            });
        }
    } catch (const std::exception&) {
        code = -1;
    }
    (void)code; // the view shows whatever rows arrived
    return true;
}

void TfrmQueryVIPBaseInfo::ApplyGridFilter()
{
    // isHidden tells whether the combo itself was hidden by setupViewControls. isVisible would be
    // false until the window is shown, and the first load would then go unfiltered.
    if (!cbxFiltrate->isHidden()) {
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        switch (cbxFiltrate->currentIndex()) {
        // A card is normal when it is in use and not past its date, and the last valid day still
        // counts. On 2024-03-10 a ValidDate of 2024-03-10 passes here and fails case 4, which
        // starts the day after.
        case 1: BaseFilter = QStringLiteral(" (CardState = 0) AND (ValidDate >= '") + today + QStringLiteral("'") + QStringLiteral(") "); break;
        case 2: BaseFilter = QStringLiteral(" CardState = 1"); break;
        case 3: BaseFilter = QStringLiteral(" CardState = 2"); break;
        // Goes by the date alone, so a stopped or lost card can also appear among the expired
        // ones.
        case 4: BaseFilter = QStringLiteral(" ValidDate < '") + today + QStringLiteral("'"); break;
        default: BaseFilter = QStringLiteral("1 = 1"); break;
        }
    }
    if (!BasicDataSet->Active())
        return;
    BasicDataSet->SetFilter(BaseFilter);
    // A blank filter switches filtering off instead of being applied as a condition.
    BasicDataSet->SetFiltered(!BaseFilter.trimmed().isEmpty());
}

// Writes the rows and returns how many were used, which can be fewer than the records, since
// birthdays out of range are left out. LoadView sizes the grid by this number.
int TfrmQueryVIPBaseInfo::fillView()
{
    const ViewDef& v = viewDef(View);
    // The other views have neither a filter combo nor a reminder, so their rows are shown as they
    // came.
    if (View == QLatin1Char('C') || View == QLatin1Char('B'))
        ApplyGridFilter();
    TClientDataSet& ds = *BasicDataSet;
    TStringExGrid* link = MainGrid->LinkGrid();
    const QDateTime now = QDateTime::currentDateTime();
    const int days = textNumber(cbxHolderBirth->currentText());
    int row = 0;
    if (ds.Active())
        for (ds.First(); !ds.Eof(); ds.Next()) {
            // A lunar birthday stays only from `days` days before this lunar year's birthday up to it.
            if (View == QLatin1Char('B') && int(fieldNumber(ds, "IsBirthLunar")) == 1) {
                const QString lunar = fieldText(ds, "HolderLunar");
                const QDateTime d = LunarToSolarDate(GetLunarYear(QDate::currentDate()), GetTextItem(lunar, 2, QLatin1Char('-')),
                                                     GetTextItem(lunar, 3, QLatin1Char('-')));
                // With 3 days and a birthday d on 10 June, the row stays while now lies between 7
                // June and d, at d's time of day and with both ends included.
                if (!(d.addDays(-days) <= now && now <= d))
                    continue;
            }
            // Counted after the test above, so skipped records leave no gap in the row numbers.
            const int r = ++row;
            // Grows the grid as rows arrive and keeps one spare row: with 20 rows, record 19
            // raises it to 21.
            if (MainGrid->RowCount() <= r + 1)
                MainGrid->SetRowCount(r + 2);
            MainGrid->SetCells(0, r, QString::number(r));
            for (int i = 0; i < v.count; ++i)
                MainGrid->SetGridCell(i + 1, r, cellText(ds, v.columns[i]));
            if (link) {
                // editSelectedRow passes this number on to find the record in the data set. The
                // birthday view opens no editor, so its running number merely marks the row as
                // filled.
                link->SetCells(0, r, QString::number(View == QLatin1Char('B') ? r : ds.RecNo()));
                for (int k = 1; k < 7; ++k)
                    if (v.linkFields[k])
                        link->SetCells(k, r, fieldText(ds, v.linkFields[k]).trimmed());
            }
        }
    return row;
}

// Clears both grids, fetches, fills, and sizes the grid to the result. The grids are emptied
// before the fetch so that no row remains whose record number belongs to the closed data set.
bool TfrmQueryVIPBaseInfo::LoadView()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MainGrid->ClearAllRows();
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->ClearAllRows();
    if (!fetchViewData()) {
        // Override cursors are stacked, so this early way out needs its own restore.
        QApplication::restoreOverrideCursor();
        return false;
    }
    MainGrid->BeginUpdate();
    const int rows = fillView();
    MainGrid->EndUpdate();
    QApplication::restoreOverrideCursor();
    MainGrid->AutoFitColWidths();
    // Also shrinks the grid after a longer list: 40 rows give 42, and a short list is padded to
    // 19.
    MainGrid->SetRowCount(qMax(19, rows + 2));
    return true;
}

void TfrmQueryVIPBaseInfo::RefreshMessage()
{
    // The view never changes, so its columns stay as defined and only the rows are loaded.
    if (!LoadView() && !m_closing)
        MainGrid->ClearAllRows();
}

// Takes 'D' to delete and hands other letters to the editor: 'A' to add, 'M' to change, 'B' to
// reissue. The list is loaded again if something changed, unless the window is closing.
void TfrmQueryVIPBaseInfo::runRowAction(QChar action)
{
    const bool changed = action == QLatin1Char('D') ? deleteSelectedRows() : editSelectedRow(action);
    if (changed && !m_closing)
        LoadView();
}

bool TfrmQueryVIPBaseInfo::editSelectedRow(QChar action)
{
    const int row = MainGrid->Row();
    const QString recText = LinkCell(0, row);
    // Adding needs no selected row, so an empty list can get its first record, with number 0. The
    // other actions stop on a row without a record.
    if (action != QLatin1Char('A') && recText.isEmpty())
        return false;
    const int recNo = textNumber(recText);
    TClientDataSet& ds = *BasicDataSet;
    if (View == QLatin1Char('C'))
        return CardListOpeners().cardEditor && CardListOpeners().cardEditor(SelectedCardNo(), recNo, action, ds);
    if (View == QLatin1Char('T'))
        return ShowCardTypeEditor(recNo, action, ds);
    if (View == QLatin1Char('R'))
        return ShowAutoDiscountEditor(recNo, action, ds);
    // Views without an editor report a change, so a double click there loads the list again.
    return true;
}

// Asks once for all marked rows and sends one call per record. After the confirmation it returns
// true even if some were refused, so the list reloads and shows what is really left.
bool TfrmQueryVIPBaseInfo::deleteSelectedRows()
{
    if (!listAsk(QStringLiteral("数据删除后不能恢复，请确认删除！")))
        return false;
    QList<int> marked;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (MainGrid->GetRowSelected(r) || r == MainGrid->Row())
            marked << r;
    for (auto it = marked.crbegin(); it != marked.crend(); ++it) {
        const int r = *it;
        if (LinkCell(0, r).isEmpty())
            continue;
        int code = -1;
        try {
            // The view letter tells the server what kind of record the ID means, since link column
            // 1 holds a card, a type or a band ID depending on the view.
            code = ResultCode(CallServer(kSrvDeleteMemberRecord, {GetUserID(), GetCompanyID(), QString(View), textNumber(LinkCell(1, r)), 0}));
        } catch (const std::exception&) {
            code = -1;
        }
        // Two refusals have their own wording, and other negative codes share one. The loop goes
        // on, so one refused record does not hold up the rest.
        if (code == -5)
            listSay(QStringLiteral("错误！"), QStringLiteral("此卡已经使用,不能删除！"));
        else if (code == -6)
            listSay(QStringLiteral("错误！"), QStringLiteral("此卡还有储值余额,不能删除！"));
        else if (code < 0)
            listSay(QStringLiteral("错误！"), QStringLiteral("删除出错,请与管理员联系！"));
    }
    return true;
}

void TfrmQueryVIPBaseInfo::tbAddClick()
{
    runRowAction(QLatin1Char('A'));
}

void TfrmQueryVIPBaseInfo::tbEditClick()
{
    if (View == QLatin1Char('O')) {
        tbListClick();
        return;
    }
    // The double click arrives here without passing the toolbar, so the enabled state has to be
    // tested or it would get round the rights.
    if (item(QStringLiteral("tbEdit"))->isEnabled() && !LinkCell(0, MainGrid->Row()).isEmpty())
        runRowAction(QLatin1Char('M'));
}

void TfrmQueryVIPBaseInfo::tbDelClick()
{
    runRowAction(QLatin1Char('D'));
}

// The card's state through the server; the row shows the new state, the list is not reloaded.
void TfrmQueryVIPBaseInfo::setSelectedState(int state)
{
    const int row = MainGrid->Row();
    if (LinkCell(0, row).isEmpty())
        return;
    int code = -1;
    try {
        code = ResultCode(CallServerByName(QStringLiteral("SrvSetMemberCardState"),
                                           {GetUserID(), GetCompanyID(), textNumber(LinkCell(1, row)), state, 0}));
    } catch (const std::exception&) {
        code = -1;
    }
    // On refusal the row is left unchanged, so the grid does not show a state the server has not
    // taken.
    if (code < 0) {
        ShowResultCodeMessage(code);
        return;
    }
    // The hidden state follows, so that a card just reported lost can be reissued at once.
    MainGrid->SetGridCell(5, row, cardStateText(state));
    // Both grids must change together: the visible cell is wording, while tbRenewCardClick
    // compares the hidden number.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetCells(5, row, QString::number(state));
}

// 0, 1 and 2 are the codes cardStateText puts into words and ApplyGridFilter compares with.
void TfrmQueryVIPBaseInfo::tbStartClick() { setSelectedState(0); }
void TfrmQueryVIPBaseInfo::tbStopClick() { setSelectedState(1); }
void TfrmQueryVIPBaseInfo::tbLossClick() { setSelectedState(2); }

void TfrmQueryVIPBaseInfo::tbRenewCardClick()
{
    // A card can be reissued just in state 2. A spare row has an empty state and is refused by the
    // same test.
    if (LinkCell(5, MainGrid->Row()) != QLatin1String("2")) {
        listSay(QStringLiteral("警告！"), QStringLiteral("此卡还没有挂失,只有挂失的的数据才能补卡！"));
        return;
    }
    runRowAction(QLatin1Char('B'));
}

void TfrmQueryVIPBaseInfo::tbClearClick()
{
    const int row = MainGrid->Row();
    // The row is tested first, so no question appears for an empty one.
    if (LinkCell(0, row).isEmpty() || !listAsk(QStringLiteral("数据清空后不能恢复，请确认清空！")))
        return;
    int code = -1;
    try {
        code = ResultCode(CallServerByName(QStringLiteral("SrvClearCardSpending"), {GetUserID(), GetCompanyID(), textNumber(LinkCell(1, row)), 0}));
    } catch (const std::exception&) {
        code = -1;
    }
    if (code < 0)
        ShowResultCodeMessage(code);
    // Runs after a refusal as well, so the figures shown are those of the server.
    LoadView();
}

void TfrmQueryVIPBaseInfo::btSetMemberClick()
{
    // The right is tested at the click, as applyActionRights disables this button for other
    // reasons but not for this right.
    if (!CheckRight(kPointsInitRight, 1, true) || !CardListOpeners().spendingInit)
        return;
    CardListOpeners().spendingInit(SelectedCardNo());
    LoadView();
}

void TfrmQueryVIPBaseInfo::tbListClick()
{
    // tbEditClick calls this directly in the summary view, even when the log button is disabled,
    // so the opener is tested here again.
    if (CardListOpeners().storedValueLog)
        CardListOpeners().storedValueLog(RightNo, SelectedCardNo());
}

void TfrmQueryVIPBaseInfo::tbSmallAllClick()
{
    // Receives the whole grid, not a card number, as the message can go to many rows.
    if (CardListOpeners().groupSms)
        CardListOpeners().groupSms(MainGrid);
}

void TfrmQueryVIPBaseInfo::tbDateClick()
{
    // The button shows in the summary view, where each load begins by asking the period.
    LoadView();
}

void TfrmQueryVIPBaseInfo::closeEvent(QCloseEvent* e)
{
    // The base class decides first, since it may refuse to close; the days are saved just for a
    // close that was accepted. setupViewControls reads the same setting back.
    TfrmBaseQueryForm::closeEvent(e);
    // The next birthday window starts with the same number of days.
    if (e->isAccepted() && View == QLatin1Char('B'))
        SetSysParam(QStringLiteral("RemindBirthDate"), cbxHolderBirth->currentText().trimmed(), QString());
}

TfrmQueryVIPBaseInfo* ShowMemberCardList(int rightNo, QChar view)
{
    // An unknown letter is stopped here, before viewDef would turn it into the card list. The
    // right is checked before a window is created.
    if (!QStringLiteral("CBSOTR").contains(view) || !CheckRight(rightNo, 1, true))
        return nullptr;
    // ShowView processes events and may close the window, which then deletes itself. The QPointer
    // turns null in that case, whereas a plain pointer would dangle.
    QPointer<TfrmQueryVIPBaseInfo> w = new TfrmQueryVIPBaseInfo(rightNo, view);
    // The second test comes after ShowView on purpose, as the window can be gone even though the
    // load succeeded.
    if (!w->ShowView() || !w)
        return nullptr;
    return w;
}

} // namespace ycb::members
