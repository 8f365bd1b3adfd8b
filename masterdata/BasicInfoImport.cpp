// 导入 of the master-data lists: new partners, CRM customers, employees, positions or goods from
// Sheet1 of a workbook (or records of a simple kind), one record per row, saved through the
// methods of the kinds' dialogs.
// The import only adds: it never changes a record and never creates a class. Rows saved before a
// refused one stay saved; the last row's code decides the closing message.
#include "masterdata/BasicInfoList.h"
#include "masterdata/BasicInfoSimpleList.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/SheetImport.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/lookup/Pinyin.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/util/NumberUtils.h"
#include "masterdata/MasterCalls.h"

#include <QAction>
#include <QApplication>
#include <QHash>

namespace masterimport {

// Name and code lookups of one run: a found ID cannot change while the import only adds leaves.
class TLookups {
public:
    QString ByName(const QString& table, const QString& name) { return find(table, QStringLiteral("L"), name, false); }
    QString ByCode(const QString& table, const QString& code) { return find(table, QStringLiteral("C"), code, true); }

private:
    QString find(const QString& table, const QString& how, const QString& key, bool byCode)
    {
        if (key.isEmpty())
            return {};
        const QString k = table + how + key;
        if (const auto it = m_found.constFind(k); it != m_found.constEnd())
            return *it;
        const QString id = byCode ? ycb::GetIDByCodeName(table, key) : ycb::GetIDByLongName(table, key);
        if (!id.isEmpty())
            m_found.insert(k, id);
        return id;
    }
    QHash<QString, QString> m_found;
};

int partnerType(const QString& t)
{
    static const QHash<QString, int> types{{QStringLiteral("客户"), 1}, {QStringLiteral("供应商"), 2},
                                           {QStringLiteral("自营店"), 4}, {QStringLiteral("加盟店"), 5}};
    return types.value(t, 0);
}

int priceIndex(const QString& t)
{
    static const QHash<QString, int> prices{
        {QStringLiteral("零 售 价"), 1}, {QStringLiteral("预设售价1"), 2}, {QStringLiteral("预设售价2"), 3},
        {QStringLiteral("预设售价3"), 4}, {QStringLiteral("预设售价4"), 5}, {QStringLiteral("预设售价5"), 6},
        {QStringLiteral("预设售价6"), 7}};
    return prices.value(t, 0);
}

// One save call with the trailing var new ID and result; a call the server refuses as a whole
// counts as a failed database operation of the row.
int saveRow(int dispId, const QVariantList& args)
{
    try {
        QString newId;
        return SrvSaveBasicRecord(dispId, args, newId);
    } catch (const ServerCallError&) {
        return -1;
    }
}

// The values of a goods sheet remembered from row to row and the four saves of one row.
class TGoodsImport {
public:
    TGoodsImport(const TImportSheet& sheet, TLookups& lookups)
        : s(sheet), look(lookups), edition(AppInfo().IndustryCode),
          colourSize(edition == QLatin1String("FZ") || edition == QLatin1String("MY")),
          drugs(edition == QLatin1String("YY") || edition == QLatin1String("YX"))
    {
        static const QStringList costThree{QStringLiteral("YY"), QStringLiteral("YX"), QStringLiteral("SP"), QStringLiteral("NZ")};
        costing = costThree.contains(edition) ? 3 : 0;
    }

    // The saves of one row, as SrvImportWareRows takes them, and its cleaned full name.
    QVariantList Row(int row, const QString& parent, QString& fullName)
    {
        auto t = [&](const char* caption) { return s.Cell(row, QString::fromUtf8(caption)); };
        auto f = [&](const char* caption) { return ParseFloat(t(caption)); };
        auto i = [&](const char* caption) { return ParseInt(t(caption)); };
        fullName = t("商品名称");
        fullName.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        const QString factoryCode = s.Has(QStringLiteral("原厂编码")) ? t("原厂编码") : t("证件编码");
        const QString shelfLife = QStringLiteral("保质期（天）");
        if (colourSize) {
            pick(t("管理规则"), {"颜色和尺码", "只管理颜色", "只管理尺码", "不管理颜色和尺码"}, inputMode);
            pick(t("条码规则"), {"商品条码＋颜色＋尺码", "商品条码＋尺码＋颜色", "手工选商品颜色和尺码"}, barcodeMode);
        }
        pick(t("成本算法"), {"加权平均法", "先进先出法", "后进先出法", "手工指定法"}, costing);
        pick(t("提成类别"), {"不提成", "定额", "定率"}, commissionType);
        double commission = 0;
        if (commissionType == 1 && s.Has(QStringLiteral("提成金额")))
            commission = f("提成金额");
        else if (commissionType == 2 && s.Has(QStringLiteral("提成比例")))
            commission = f("提成比例");
        const int points = s.Has(QStringLiteral("是否积分")) ? (t("是否积分") == QStringLiteral("是") ? 1 : 0) : 1;

        const QString user = GetUserID(), company = GetCompanyID();
        QVariantList main{user, company, edition, 0, parent, QStringLiteral("AAAAAFT"), fullName, t("商品简名"),
                                t("商品编号"), t("规格"), t("型号"), t("英文名称"), t("实物编号"), t("其它型号"), t("产地"),
                                look.ByName(QStringLiteral("AAAAAFN"), t("基本单位")), 1, QStringLiteral("0"), 0, 0,
                                ParseInt(s.Cell(row, shelfLife)), i("近效期"), costing, t("备注"),
                                ycb::GetPinYinCode(fullName), t("商品条码"), 0, 0, 0, i("称重商品"), 0, QVariant(), 0, 0,
                                inputMode, barcodeMode, look.ByName(QStringLiteral("AAAAABY"), t("供应商名称")),
                                look.ByName(QStringLiteral("AAAAADI"), t("货位")), 0, t("生产企业"), 0, 0};
        // The new goods' SelfID goes into the other saves on the server.
        const QString goods;
        main << QString() << 0;
        QVariantList prices{user, company, goods, 0, f("零售价"), f("批发价"), f("预设售价2"), f("预设售价3"), f("预设售价4"),
                            f("预设售价5"), f("预设售价6"), 0.0, 0.0, 0.0, 0.0, f("最近进价"), f("最近进价1"), f("最近进价2"),
                            f("最近进价3"), 0.0, commission, f("会员价1"), f("会员价2"), f("会员价3"), f("会员价4"), f("市场价")};
        while (prices.size() < 62)
            prices << 0;
        prices << QString() << 0;
        QVariantList extra{user, company, goods, factoryCode, t("品牌"), t("等级"), f("进项税率"), f("销项税率"), 0,
                           QString(), 0, 0, f("会员折扣1"), f("会员折扣2"), f("会员折扣3"), f("会员折扣4"), f("会员折扣5"),
                           points, f("积分值"), QString(), commissionType};
        while (extra.size() < 30)
            extra << 0;
        extra << QString() << 0;
        while (extra.size() < 42)
            extra << QString();
        extra << 0;
        return {QVariant(main), QVariant(prices), QVariant(extra), QVariant(drugs ? drugRow(row) : QVariantList())};
    }

    // The rows' result codes; -1 for each when the server refused the call as a whole.
    static QList<int> SaveRows(const QVariantList& rows)
    {
        QList<int> codes;
        try {
            const QVariantList r = CallServerByName(QStringLiteral("SrvImportWareRows"), {GetUserID(), rows, QVariantList(), 0});
            if (ResultCode(r) >= 0)
                for (const QVariant& v : r.value(2).toList())
                    codes << v.toInt();
        } catch (const ServerCallError&) {
        }
        while (codes.size() < rows.size())
            codes << -1;
        return codes;
    }

private:
    // A listed text sets the value to its place in the list; another text keeps the previous row's.
    static void pick(const QString& text, std::initializer_list<const char*> names, int& value)
    {
        int at = 0;
        for (const char* n : names) {
            if (text == QString::fromUtf8(n)) {
                value = at;
                return;
            }
            ++at;
        }
    }

    QVariantList drugRow(int row)
    {
        auto t = [&](const char* caption) { return s.Cell(row, QString::fromUtf8(caption)); };
        auto b = [&](const char* caption) {
            const QString v = t(caption).trimmed().toLower();
            return v == QLatin1String("1") || v == QLatin1String("true") || v == QStringLiteral("是") || v == QStringLiteral("√")
                ? 1 : 0;
        };
        auto listed = [&](const char* caption, std::initializer_list<const char*> names) {
            int value = -1;
            pick(t(caption), names, value);
            return value;
        };
        const QVariantList args{
            GetUserID(), GetCompanyID(), QString(), look.ByName(QStringLiteral("AAAACCC"), t("商品种类")),
            look.ByName(QStringLiteral("AAAACCD"), t("剂型")), t("通用名"), t("批准文号"), t("注册商标"), b("首营商品"),
            b("有效检查"), b("是否为处方药"), look.ByName(QStringLiteral("AAAACDA"), t("GSP属性")), t("化学名"), t("本位码"),
            listed("养护类型", {"一般养护", "重点养护", "不养护"}), ParseInt(t("养护天数")),
            listed("非处方药类型", {"甲类", "乙类", "[无]"}), b("GMP达标"), t("装箱规格"), t("包装规格"), t("储藏条件"),
            b("凭处方销售"), b("实名登记"), t("注册证号或备案凭证号"), t("GMP证书号"), t("注册证有效期"), t("批准文号效期"),
            t("GMP证书有效期"), t("管理类别"), b("是否进口"), t("进口国"), t("上市许可持有人"), t("最小制剂单位"),
            ParseFloat(t("最小包装数量")), 0};
        return args;
    }

    const TImportSheet& s;
    TLookups& look;
    const QString edition;
    const bool colourSize, drugs;
    int inputMode = 0, barcodeMode = 0, costing = 0, commissionType = 0;
};

} // namespace masterimport


void TfrmBasicInfo::tbConversionClick()
{
    LogCommand(tbConversion);
    if (!CheckRight(569, 1, true))
        return;
    TImportSheet sheet;
    if (!AskAndOpenImportSheet(this, MasterImportQuestion(), sheet))
        return;

    const QString user = GetUserID(), company = GetCompanyID(), edition = AppInfo().IndustryCode;
    const QString pos = SessionSettings().PosName.isEmpty() ? QStringLiteral("货位") : SessionSettings().PosName;
    masterimport::TLookups look;
    masterimport::TGoodsImport goods(sheet, look);
    int saved = 0, failed = 0, last = 0;
    QString failures;
    {
        TImportProgress progress(QStringLiteral("正在导入数据请耐心等待..."), sheet.RowCount());
        QApplication::setOverrideCursor(Qt::WaitCursor);
        auto tally = [&](int code, const QString& name) {
            last = code;
            if (code >= 0) {
                ++saved;
            } else {
                ++failed;
                failures += QLatin1Char('|') + name;
            }
            progress.Step();
        };
        // Goods rows go to the server in chunks: each commit costs a disk flush, and a row's four
        // saves would cost four.
        constexpr int kGoodsChunk = 200;
        QVariantList goodsRows;
        QStringList goodsNames;
        auto flushGoods = [&] {
            const QList<int> codes = masterimport::TGoodsImport::SaveRows(goodsRows);
            for (int k = 0; k < goodsNames.size(); ++k)
                tally(codes.value(k, -1), goodsNames[k]);
            goodsRows.clear();
            goodsNames.clear();
        };
        for (int row = 0; row < sheet.RowCount(); ++row) {
            auto t = [&](const QString& caption) { return sheet.Cell(row, caption); };
            auto u = [&](const char* caption) { return t(QString::fromUtf8(caption)); };
            QString parent = m_currentClass;
            if (sheet.Has(QStringLiteral("父类编号")) && !u("父类编号").isEmpty())
                parent = look.ByCode(m_table, u("父类编号"));
            QString name;
            switch (m_kind.unicode()) {
            case 'B':
            case 'C': {
                name = u("单位全名");
                const QString area = look.ByName(QStringLiteral("AAAAAAJ"), u("地区"));
                const QString salesman = look.ByName(QStringLiteral("AAAAADG"), u("业务员"));
                if (m_kind == 'B') {
                    const int business = sheet.Has(QStringLiteral("经营类型")) ? ParseInt(u("经营类型")) : -1;
                    last = masterimport::saveRow(1001, {user, company, edition, 0, parent, QStringLiteral("AAAAABY"), name, u("单位简名"),
                                          u("单位编号"), u("单位电话"), u("移动电话"), u("单位地址"), u("单位邮编"), u("联系人"),
                                          u("税号"), u("开户行和账号"), QString(), u("电子邮件"), u("主页"), 0, 0, 0, 0, u("备注"),
                                          ycb::GetPinYinCode(name), masterimport::partnerType(u("单位类型")), QString(), area, QString(),
                                          u("传真号"), 0, 0, 0, 0, 0, masterimport::priceIndex(u("适用价格")), 0, 0, 0, QString(), salesman, 0,
                                          u("身份证号"), u("药监局ID"), business, u("备注II"), QString(), QString()});
                } else {
                    last = masterimport::saveRow(1241, {user, company, 0, parent, QStringLiteral("AAAAACG"), name, u("单位简名"), u("单位编号"),
                                          u("单位电话"), u("移动电话"), u("单位地址"), u("单位邮编"), u("联系人"), u("税号"),
                                          u("开户行和账号"), QString(), u("电子邮件"), u("主页"), 0, 0, u("备注"),
                                          ycb::GetPinYinCode(name), area, u("传真号"), 0, salesman});
                }
                break;
            }
            case 'E':
                name = u("职员全名");
                last = masterimport::saveRow(1004, {user, company, edition, 0, parent, QStringLiteral("AAAAADG"), name, u("职员编号"), u("性别"),
                                      u("学历"), u("公司职位"), look.ByName(QStringLiteral("AAAAACD"), u("所属公司")),
                                      look.ByName(QStringLiteral("AAAAABY"), u("所属门店")),
                                      look.ByName(QStringLiteral("AAAAABS"), u("所属部门")), u("出生日期"), u("入职日期"),
                                      u("电话"), u("移动电话"), u("QQ"), u("电子邮件"), u("联系地址"), u("备注"),
                                      ycb::GetPinYinCode(name), QVariant(), ParseFloat(u("基本工资")), u("工资账号"),
                                      u("离职") == QStringLiteral("离职"), ParseFloat(u("提成比率")), 1, 1, u("身份证号"),
                                      QString(), QString(), QString(), QString(), QString(), QString(), QString(), false,
                                      false, false, 0});
                break;
            case 'O':
                name = t(pos + QStringLiteral("全名"));
                last = masterimport::saveRow(1275, {user, company, 0, parent, QStringLiteral("AAAAADI"), name, t(pos + QStringLiteral("简称")),
                                      t(pos + QStringLiteral("编码")), u("备注"), ycb::GetPinYinCode(name), 0,
                                      look.ByName(QStringLiteral("AAAAAEO"), u("所属仓库")), 0, 0});
                break;
            case 'P':
                goodsRows << QVariant(goods.Row(row, parent, name));
                goodsNames << name;
                if (goodsRows.size() == kGoodsChunk)
                    flushGoods();
                continue;
            default:
                break;
            }
            tally(last, name);
        }
        if (!goodsRows.isEmpty())
            flushGoods();
        QApplication::restoreOverrideCursor();
    }
    if (last == 0) {
        QString answer;
        ShowMessageForm(QStringLiteral("导入完成提示"),
                        QStringLiteral("导入数据完成，成功[%1]条,失败[%2]条!\r失败信息:%3\r").arg(saved).arg(failed).arg(failures),
                        QStringLiteral("myok"), answer);
    } else {
        ShowMasterSaveCode(last);
    }
    LoadAndFillClass(true);
}

// ---- 导入 of the simple lists ------------------------------------------------------------------


void TfrmBasicInfoSimpleList::tbConversionClick()
{
    if (!CheckRight(569, 1, true))
        return;
    TImportSheet sheet(Qt::CaseInsensitive);
    if (!AskAndOpenImportSheet(this, MasterImportQuestion(), sheet))
        return;
    static const QHash<QChar, int> methods{{'3', 1338}, {'4', 30022}, {'D', 1016}, {'L', 1500}, {'S', 1501}, {'U', 1235},
                                           {'X', 3399}, {'Z', 1017}, {'7', 3397}, {'R', 1247}, {'T', 1018}, {'V', 3398}};
    const int method = methods.value(m_kind, 0);
    const QString codeCaption = MainGrid->GridCol(1)->Caption(), nameCaption = MainGrid->GridCol(2)->Caption();
    const QString user = GetUserID(), company = GetCompanyID();
    int last = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int row = 0; row < sheet.RowCount() && method; ++row) {
        const QString code = sheet.Cell(row, codeCaption), name = sheet.Cell(row, nameCaption);
        const QString memo = sheet.Cell(row, QStringLiteral("备注")), pinyin = ycb::GetPinYinCode(name);
        QVariantList args{user, company, 0, m_currentClass, name, code};
        switch (m_kind.unicode()) {
        case '7':
            args << 0.0 << 0.0 << memo << pinyin << 0;
            break;
        case 'R':
            args << ParseFloat(sheet.Cell(row, QStringLiteral("收费标准"))) << memo << pinyin << 0;
            break;
        case 'T':
            args << memo << pinyin << (sheet.Cell(row, QStringLiteral("允许负库存")) == QStringLiteral("允许") ? 1 : 0) << 0;
            break;
        case 'V':
            args << memo << pinyin << 0 << 0 << 0;
            break;
        default:
            args << memo << pinyin << 0;
            break;
        }
        last = masterimport::saveRow(method, args);
    }
    QApplication::restoreOverrideCursor();
    ShowMasterSaveCode(last);
    LoadClass();
    RefreshCommandStates(1);
}
