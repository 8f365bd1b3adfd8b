/*
 * Defines the list columns for each kind of master data and turns raw field values into the text
 * of a cell. DefineKindColumns picks a title and an ordered column list by kind letter, and each
 * column carries its heading, its data field and a conversion code. KindCellText later takes such
 * a column with a value and reads the code to choose the wording. The Convert codes are thus the
 * link between the two functions, which otherwise share no state.
 */
#include "masterdata/KindColumns.h"

#include "core/login/Settings.h"

#include <QVariant>

namespace {
// Private to this file, although the values travel out in TKindColumn. A new code needs a case in
// KindCellText, else it falls to the default there and shows the value as it is, which is how
// Plain works.
enum Convert { Plain, Stop, PartnerType, StockType, Abdicate, YesNo, NotNull, CostMode, Percent, Bounty1, Bounty2, DefSave,
               Check };

// Lets the tables below be written as plain literals. Headings are decoded as UTF-8, so the source
// must be compiled with UTF-8 literals; the order of the list is kept.
QList<TKindColumn> cols(std::initializer_list<std::tuple<const char*, const char*, int>> list)
{
    QList<TKindColumn> out;
    for (const auto& [h, f, c] : list)
        out.append({QString::fromUtf8(h), QString::fromUtf8(f), c});
    return out;
}

// The user's own word for a storage position, read again at each call. A setting that is missing
// or empty gives "货位", so a heading never loses its noun.
QString posTerm()
{
    const QString t = GetSysParam(QStringLiteral("PosName"), QString());
    return t.isEmpty() ? QStringLiteral("货位") : t;
}
} // namespace

// `edition` matters for kind 'P' alone; the other kinds have the same columns in each edition.
TKindLayout DefineKindColumns(QChar kind, const QString& edition)
{
    // The comparison is by character code, so a lower-case 'a' does not match 'A' and ends in the
    // default.
    switch (kind.unicode()) {
    case 'A':
        return {QStringLiteral("基本信息-会计科目"),
                cols({{"科目编号", "CodeName", Plain}, {"科目全名", "LongName", Plain}, {"科目简名", "ShortName", Plain},
                      {"备注", "Memo", Plain}})};
    // 单位类型 is read from isClient, which holds a type number and not a yes or no; PartnerType
    // spells it out.
    case 'B':
        return {QStringLiteral("基本信息-往来单位"),
                cols({{"单位编号", "CodeName", Plain},      {"单位全名", "LongName", Plain},
                      {"状态", "isStop", Stop},             {"单位简名", "ShortName", Plain},
                      {"单位类型", "isClient", PartnerType}, {"对应仓库", "StockName", Plain},
                      {"单位地址", "Address", Plain},       {"单位电话", "Telephone", Plain},
                      {"移动电话", "MovePhone", Plain},     {"传真号", "Faxes", Plain},
                      {"联系人", "Linkman", Plain},         {"单位邮编", "PostalCode", Plain},
                      {"税号", "TAXNUMBER", Plain},         {"开户行和账号", "BankAcount", Plain},
                      {"备注", "Memo", Plain},              {"应收金额", "ReceiveSumTo", NotNull},
                      {"应付金额", "PayableSumTo", NotNull}, {"预收金额", "PreReceiveSumTo", NotNull},
                      {"预付金额", "PrePayableSumTo", NotNull}, {"地区", "AreaName", Plain},
                      {"电子邮件", "EMail", Plain},         {"联系人QQ", "QQNumber", Plain},
                      {"主页", "HTTP", Plain},              {"应收款上限", "ReceiveLimit", NotNull},
                      {"业务员", "EmployeeName", Plain},    {"结算单位", "PayeeName", Plain}})};
    // The amounts are marked Plain here and NotNull under 'B'. Both codes show a null as an empty
    // cell, so the two lists look alike.
    case 'C':
        return {QStringLiteral("分类客户管理"),
                cols({{"单位编号", "CodeName", Plain}, {"单位全名", "LongName", Plain}, {"状态", "isStop", Stop},
                      {"单位简名", "ShortName", Plain}, {"单位电话", "Telephone", Plain}, {"移动电话", "MovePhone", Plain},
                      {"传真号", "Faxes", Plain}, {"联系人", "Linkman", Plain}, {"单位邮编", "PostalCode", Plain},
                      {"税号", "TAXNUMBER", Plain}, {"开户行和账号", "BankAcount", Plain}, {"单位地址", "Address", Plain},
                      {"地区", "AreaName", Plain}, {"应收金额", "ReceiveSumTo", Plain}, {"应付金额", "PayableSumTo", Plain},
                      {"备注", "Memo", Plain}})};
    // The type column reads BaseType and shows it as it arrives, unlike the type number of 'B'.
    case 'F':
        return {QStringLiteral("基本信息-运货单位"),
                cols({{"单位编号", "CodeName", Plain}, {"单位全名", "LongName", Plain}, {"状态", "isStop", Stop},
                      {"单位简名", "ShortName", Plain}, {"单位类型", "BaseType", Plain}, {"单位地址", "Address", Plain},
                      {"单位电话", "Telephone", Plain}, {"移动电话", "MovePhone", Plain}, {"传真号", "Faxes", Plain},
                      {"联系人", "Linkman", Plain}, {"单位邮编", "PostalCode", Plain}, {"开户行和账号", "BankAcount", Plain},
                      {"地区", "AreaName", Plain}, {"备注", "Memo", Plain}})};
    // GetRowValue of the employee dialog answers by position in this list, counted from 1. Moving
    // or inserting a column here puts saved values under the wrong heading unless the cases there
    // move too.
    case 'E':
        return {QStringLiteral("基本信息-公司职员"),
                cols({{"职员编号", "CodeName", Plain}, {"职员全名", "LongName", Plain}, {"状态", "isStop", Stop},
                      {"所属公司", "CompanyNAME", Plain}, {"所属门店", "ClientNAME", Plain}, {"所属部门", "BranchNAME", Plain},
                      {"性别", "Sex", Plain}, {"学历", "Learning", Plain}, {"出生日期", "BIRTHDAY", Plain},
                      {"入职日期", "WorkDate", Plain}, {"电话", "Telephone", Plain}, {"移动电话", "MovePhone", Plain},
                      {"电子邮件", "EMail", Plain}, {"地址", "ADDRESS", Plain}, {"备注", "Memo", Plain},
                      {"离职", "Abdicate", Abdicate}})};
    case 'K':
        return {QStringLiteral("基本信息-仓库"),
                cols({{"仓库编号", "CodeName", Plain}, {"仓库全名", "LongName", Plain}, {"状态", "isStop", Stop},
                      {"仓库简名", "ShortName", Plain}, {"仓库类型", "StockType", StockType}, {"备注", "Memo", Plain}})};
    // The two Check columns give "1" or "0" and not a word, so whatever draws the cell has to
    // understand those marks.
    case 'M':
        return {QStringLiteral("基本信息-备忘录"),
                cols({{"录入日期", "InputDate", Plain}, {"备忘日期", "MemoDate", Plain}, {"状态", "isStop", Stop},
                      {"关联单位", "ClientName", Plain}, {"关联商品", "WareName", Plain}, {"备忘内容", "Content", Plain},
                      {"是否私有", "Private", Check}, {"是否执行", "Execute", Check}, {"备忘者", "PersonName", Plain}})};
    // Built by hand because cols() takes literals, while these headings are put together at run
    // time: with the default term the first reads "货位编码", with a setting of "架位" it reads "架位编码".
    case 'O': {
        const QString t = posTerm();
        TKindLayout l{QStringLiteral("基本信息-") + t + QStringLiteral("信息"), {}};
        l.columns = {{t + QStringLiteral("编码"), QStringLiteral("CodeName"), Plain},
                     {t + QStringLiteral("全名"), QStringLiteral("LongName"), Plain},
                     {QStringLiteral("状态"), QStringLiteral("isStop"), Stop},
                     {t + QStringLiteral("简称"), QStringLiteral("ShortName"), Plain},
                     {QStringLiteral("所属仓库"), QStringLiteral("StockName"), Plain},
                     {QStringLiteral("备注"), QStringLiteral("Memo"), Plain}};
        return l;
    }
    // IsDisplay is shown raw here but as 是 or 否 under 'H'. The conversion belongs to the column of
    // a kind, not to the field name.
    case 'N':
        return {QStringLiteral("基本信息-通知公告"),
                cols({{"通知标题", "LongName", Plain}, {"通知排序", "NoticeSort", Plain}, {"通知时间", "NoticeTime", Plain},
                      {"是否展示", "IsExhibition", YesNo}, {"文字内容", "TextContent", Plain}, {"是否图片", "IsPicture", YesNo},
                      {"图片地址", "OssPicUrl", Plain}, {"已经显示", "IsDisplay", Plain}, {"备注", "Memo", Plain}})};
    case 'H':
        return {QStringLiteral("基本信息-专栏设置"),
                cols({{"专栏名称", "LongName", Plain}, {"专栏类型", "TitleType", Plain}, {"状态", "isStop", Stop},
                      {"排序号", "ColumnSort", Plain}, {"创建时间", "CreateTime", Plain}, {"是否显示", "IsDisplay", YesNo},
                      {"是否图片", "IsPicture", YesNo}, {"是否特价", "IsSpecial", YesNo}, {"图片地址", "OssPicUrl", Plain},
                      {"专栏地址", "ColumnUrl", Plain}, {"经手人", "PersonName", Plain}, {"备注", "Memo", Plain}})};
    // The kind is the character '8', not the number 8.
    case '8':
        return {QStringLiteral("基本信息-商城多门店设置"),
                cols({{"门店编号", "CodeName", Plain}, {"门店名称", "LongName", Plain}, {"状态", "isStop", Stop},
                      {"关联门店", "LinkShopName", Plain}, {"默认往来单位", "ClientName", Plain},
                      {"默认部门", "BranchName", Plain}, {"默认出库仓库", "StockName", Plain},
                      {"默认经手人", "PersonName", Plain}, {"默认收款账户", "AccountName", Plain},
                      {"过账选项", "DefSaveType", DefSave}, {"备注", "Memo", Plain}})};
    // 提成金额 and 提成比例 read the same field, SaleBounty; the codes Bounty1 and Bounty2 decide which of
    // the two shows it. Some headings also leave their field's series: PrepPrice1 appears as 批发价
    // and MemberPrice5 as 市场价.
    case 'P': {
        TKindLayout l{QStringLiteral("基本信息-商品资料"),
                      cols({{"商品编号", "CodeName", Plain}, {"商品名称", "LongName", Plain}, {"状态", "isStop", Stop},
                            {"商品简名", "ShortName", Plain}, {"英文名称", "EnglishName", Plain}, {"实物编号", "TrueCode", Plain},
                            {"商品条码", "BARCODE", Plain}, {"规格", "STANDARD", Plain}, {"型号", "WareType", Plain},
                            {"品牌", "BrandName", Plain}, {"产地", "ProducingArea", Plain}, {"货位", "PositionName", Plain},
                            {"供应商编号", "ClientCode", Plain}, {"供应商名称", "ClientName", Plain},
                            {"基本单位", "UnitName", Plain}, {"成本算法", "CostingMode", CostMode}, {"等级", "Levels", Plain},
                            {"保质期（天）", "UsefulLifeDay", Plain}, {"零售价", "PriceRetail", Plain},
                            {"批发价", "PrepPrice1", Plain}, {"预设售价2", "PrepPrice2", Plain}, {"预设售价3", "PrepPrice3", Plain},
                            {"预设售价4", "PrepPrice4", Plain}, {"预设售价5", "PrepPrice5", Plain},
                            {"预设售价6", "PrepPrice6", Plain}, {"最近进价", "IntoPrice", Plain},
                            {"会员价1", "MemberPrice1", Plain}, {"会员价2", "MemberPrice2", Plain},
                            {"会员价3", "MemberPrice3", Plain}, {"会员价4", "MemberPrice4", Plain},
                            {"市场价", "MemberPrice5", Plain}, {"会员折扣1", "VipMemberDis1", Plain},
                            {"会员折扣2", "VipMemberDis2", Plain}, {"会员折扣3", "VipMemberDis3", Plain},
                            {"会员折扣4", "VipMemberDis4", Plain}, {"会员折扣5", "VipMemberDis5", Plain},
                            {"提成类别", "PercentAgeType", Percent}, {"提成金额", "SaleBounty", Bounty1},
                            {"提成比例", "SaleBounty", Bounty2}, {"是否积分", "IsWareIntegral", YesNo},
                            {"积分值", "WareIntegralValue", Plain}, {"生产企业", "Manufacture", Plain},
                            {"备注", "Memo", Plain}})};
        // These editions get eight more columns at the end, so the positions of the common ones
        // stay the same.
        if (edition == QLatin1String("QX") || edition == QLatin1String("QP"))
            l.columns += cols({{"车型编号", "CarTypeCode", Plain}, {"适用车型", "CarTypeName", Plain},
                               {"厂牌编号", "FactoryCode", Plain}, {"厂牌名称", "FactoryName", Plain},
                               {"通用件号", "CurrencyCode", Plain}, {"通用车型", "CurrencyCarType", Plain},
                               {"商品来源", "WareSourceCode", Plain}, {"配件属性", "PartTypeName", Plain}});
        return l;
    }
    // An unknown kind gives an empty title and no columns, which a caller can test for.
    default:
        return {};
    }
}

// Gives the display text of one cell. `extra` is read for the two bounty codes alone and should
// hold the row's commission type; for other columns its content has no effect.
QString KindCellText(const TKindColumn& column, const QVariant& value, const QVariant& extra)
{
    // True both for a variant that holds nothing and for a typed null. The cases that don't
    // consult it rely on toInt giving 0 for a null.
    const bool null = !value.isValid() || value.isNull();
    switch (column.convert) {
    // Shows text just for stopped records; 0, null and other numbers leave the cell empty.
    case Stop: return value.toInt() == 1 ? QStringLiteral("停用") : QString();
    case PartnerType:
        // Null converts to 0 and lands in the default, as does 3, so both read 一般单位.
        switch (value.toInt()) {
        case 1: return QStringLiteral("客户");
        case 2: return QStringLiteral("供应商");
        case 4: return QStringLiteral("自营店");
        case 5: return QStringLiteral("加盟店");
        case 6: return QStringLiteral("商场专柜");
        default: return QStringLiteral("一般单位");
        }
    // Whatever is not 1, null included, counts as a store's warehouse.
    case StockType: return value.toInt() == 1 ? QStringLiteral("总部仓库") : QStringLiteral("门店仓库");
    // The text test is needed because "True" as a string converts to 0 and would otherwise read as
    // still employed.
    case Abdicate: return value.toInt() != 0 || value.toString() == QLatin1String("True") ? QStringLiteral("离职")
                                                                                        : QStringLiteral("在职");
    case YesNo: return value.toInt() == 1 ? QStringLiteral("是") : QStringLiteral("否");
    // Any number other than 0 counts as ticked, while YesNo accepts exactly 1: a value of 2 gives
    // "1" here but 否 there.
    case Check: return value.toInt() != 0 ? QStringLiteral("1") : QStringLiteral("0");
    case NotNull: return null ? QString() : value.toString();
    case CostMode: {
        static const char* const names[] = {"加权平均法", "先进先出法", "后进先出法", "手工指定法"};
        const int n = value.toInt();
        // The range test guards the array index: 4 or -1 gives an empty cell. A null reads as 0
        // and so shows 加权平均法.
        return n >= 0 && n <= 3 ? QString::fromUtf8(names[n]) : QString();
    }
    case Percent:
        // Null is mapped to -1 because 0 has a meaning of its own; without this an unset type
        // would show as 不提成.
        switch (null ? -1 : value.toInt()) {
        case 0: return QStringLiteral("不提成");
        case 1: return QStringLiteral("定额");
        case 2: return QStringLiteral("定率");
        default: return QString();
        }
    // Shown when the type is 1, the same number Percent calls 定额. With a value of 5 and a type of
    // 2 this column stays empty and the Bounty2 column shows "5"; with type 0 both are empty.
    case Bounty1: return extra.toInt() == 1 ? value.toString() : QString();
    case Bounty2: return extra.toInt() == 2 ? value.toString() : QString();
    case DefSave:
        // Null becomes -1 for the same reason as in Percent: read as 0, a missing choice would
        // claim 直接过账.
        switch (null ? -1 : value.toInt()) {
        case 0: return QStringLiteral("直接过账");
        case 1: return QStringLiteral("存为草稿");
        default: return QString();
        }
    // Serves Plain and any code without a case of its own.
    default: return null ? QString() : value.toString();
    }
}
