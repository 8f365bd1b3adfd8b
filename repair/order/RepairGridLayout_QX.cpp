/*
 * Builds the grids of a repair order from compact text specs. The entry function notes the kind on
 * the grid and lets the fixed forms label themselves; for the other kinds it turns the spec into
 * captions, hidden columns, types and editors, then sizes the link grid and the rows. A caption's
 * place in its list is the column's design index, by which other code addresses cells, so the
 * order of the lists is a contract. Saved column settings are loaded last, onto the finished
 * columns.
 */
#include "repair/order/RepairGridLayout_QX.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/util/NumberUtils.h"

#include <QFont>
#include <QStringList>
#include <vector>

namespace repairlayout {

// A column: "caption|flags..." with q quantity, p price, B button, C check, D date, $ currency,
// O combo, R read-only, r<right>[:<kind>] read-only without that right (kind 1 unless given).
using Columns = std::vector<const char*>;

// Entry i, counted from 1, becomes grid column i, as column 0 is the row number: 工种 is fifth among
// the repair items, hence the 5 in the drop-down table. A caption inserted in the middle shifts
// the later indexes, and the drop-down table, the loader's field lists and the hidden ranges must
// move with it.
const Columns& columnsOf(int kind)
{
    static const Columns checkIn{"检测代码", "检测名称", "账类代码|B", "账类名称|B", "状态|O", "故障代码|B", "故障现象|B",
                                 "故障原因", "维修代码|B", "维修名称|B", "结算工时|q", "工时单价|p", "是否取工时X单价|C",
                                 "工时金额|$", "折扣|p"};
    static const Columns items{"项目代码|B", "项目名称|B", "账类代码|B", "账类名称|B", "工种", "结算工时|q",
                               "工时单价|p|r1014", "工时金额|$|r1014", "不允许折扣标记|C", "折扣|p", "折后工时单价|p",
                               "折后工时金额|$", "是否取工时X单价|C|R", "工作项目进程", "调度员|B", "考核工时|q",
                               "计划考核工时|q", "开工时间", "计划完工时间", "完工时间", "班组", "主修员|B", "计提|q",
                               "故障代码|B", "故障名称|B", "故障原因", "客户是否确认|C", "新增项目|C", "是否返修|C",
                               "投诉代码", "工作备注"};
    static const Columns required{"配件编码|B", "配件名称|B", "账类代码|B", "账类名称|B", "单位|B", "条码|R", "规格|R",
                                  "型号|R", "产地|R", "需求数量|q", "销售价|p|B", "销售金额|$|R", "折扣|p", "折后销售价|p",
                                  "折后销售金额|$", "辅助数量|R", "已领数量|q", "可领数量|q|R", "需订数量|q|R",
                                  "在途数量|q", "预留数量|q", "借出数量|q", "要求满足时间|D", "操作员|B", "确认标记|C",
                                  "项目名称|B", "预约或报价单号|R", "是否预约|C", "预约时间", "工作代码", "原厂编码|R",
                                  "商品图号|R", "商品厂牌|R", "适用车型|R", "配件属性|R", "商品来源|R", "通用件号|R",
                                  "通用车型|R", "备注"};
    static const Columns issued{"零件代码|B|r1013:2", "零件名称|B|r1013:2", "账类代码|B", "账类名称|B", "仓库全名|B",
                                "货位全名|B", "条码|R", "规格|R", "型号|R", "产地|R", "单位|B", "生产日期|R", "批号|R",
                                "数量|q", "单价|p|B|r411", "金额|$|r411", "折扣|p|r412", "折后单价|p|r411",
                                "折后金额|$|r411", "辅助数量|R", "单号|R", "项目名称|B", "原厂编码|R", "商品图号|R",
                                "商品厂牌|R", "适用车型|R", "配件属性|R", "商品来源|R", "通用件号|R", "通用车型|R", "备注"};
    static const Columns plus{"项目代码|B", "项目名称|B", "项目类别代码|R", "账类代码|B", "账类名称|B", "使用数量|q",
                              "成本单价|p", "成本金额|$|R", "售价|p", "金额|$|R", "折扣率|p", "折后金额|$|R", "取用人|B",
                              "规格型号", "计量单位", "维修班组", "原定加价率|p", "备注"};
    static const Columns accessories{"附件编号", "附件名称", "是否附带|C", "数量|q", "状况"};
    static const Columns completion{"检测代码", "检测名称", "状态|C|O", "故障代码|B", "故障名称|B", "故障原因", "维修代码|B",
                                    "维修名称|B", "建议下次维修里程", "建议下次维修时间|D"};
    static const Columns freeItems{"项目代码|B", "项目名称|B", "免费类别|R", "免费次数|q", "已免费次数|p|R", "会员次数|p|R",
                                   "最近免费时间|R", "工种", "工作项目进程", "调度员|B", "考核工时|q", "计划考核工时|q",
                                   "班组", "主修员|B", "计提|q", "结算工时|q", "工时单价|p", "工时金额|$"};
    static const Columns orders{"工单号", "自编号", "车牌号", "车主", "车主电话", "厂牌", "业务类型", "维修类型", "接车员",
                                "工单状态", "车辆进程", "车型", "进厂里程", "进厂时间", "计划完工", "完工日期", "出厂日期",
                                "合计总金额|$", "维修工单号", "保险号", "被保险人", "上传电子档|C", "电子档编号"};
    static const Columns none;
    switch (kind) {
    case rgCheckIn: return checkIn;
    case rgRepairItems: return items;
    case rgRequiredParts: return required;
    case rgIssuedParts: return issued;
    case rgPlusItems: return plus;
    case rgAccessories: return accessories;
    case rgCompletion: return completion;
    case rgFreeItems: return freeItems;
    case rgOrderList: return orders;
    default: return none;
    }
}

struct HiddenColumns {
    int billType, kind;
    std::vector<std::pair<int, int>> ranges;
};

// The columns a bill type never shows.
std::vector<int> systemColumns(int billType, int kind, int count)
{
    // Ranges include both ends. For type 253 the range 13 to 31 hides the repair items from column
    // 13 to the last one. A type and kind without an entry, such as the grids of type 255, hide
    // nothing here.
    static const HiddenColumns table[] = {
        {252, rgRepairItems, {{9, 9}, {11, 20}, {23, 25}, {27, 30}}},
        {252, rgIssuedParts, {{21, 22}}},
        {252, rgPlusItems, {{7, 8}, {13, 14}, {16, 17}}},
        {253, rgRepairItems, {{5, 5}, {9, 9}, {13, 31}}},
        {253, rgIssuedParts, {{21, 22}}},
        {254, rgIssuedParts, {{21, 22}}},
        {253, rgPlusItems, {{13, 18}}},
        {254, rgPlusItems, {{13, 18}}},
    };
    std::vector<int> flags(size_t(count), 0);
    for (const HiddenColumns& h : table)
        if (h.billType == billType && h.kind == kind)
            for (const auto& [from, to] : h.ranges)
                for (int c = from; c <= to && c < count; ++c)
                    flags[size_t(c)] = 1;
    return flags;
}

void applyFlags(TGridCol* col, const QStringList& flags)
{
    // Flags apply from left to right. None of them lifts a read-only mark, so a column stays
    // locked as soon as one flag locks it.
    for (const QString& f : flags) {
        if (f == QLatin1String("q"))
            col->SetDataTypePro(dpQuantity);
        else if (f == QLatin1String("p"))
            col->SetDataTypePro(dpPrice);
        else if (f == QLatin1String("B"))
            col->SetControlType(ctButton);
        else if (f == QLatin1String("C"))
            col->SetControlType(ctCheck);
        else if (f == QLatin1String("D"))
            col->SetControlType(ctDate);
        else if (f == QLatin1String("$"))
            col->SetControlType(ctCurrency);
        else if (f == QLatin1String("O")) {
            // A control type set by an earlier flag wins: 状态|C|O of the completion grid stays a
            // check column and only gains the two items, while 状态|O of the check-in grid becomes a
            // combo.
            if (col->ControlType() == ctDefault)
                col->SetControlType(ctCombo);
            col->ComboItems = {QStringLiteral("好"), QStringLiteral("坏")};
        } else if (f == QLatin1String("R"))
            col->SetReadOnly(true);
        else if (f.startsWith(QLatin1Char('r'))) {
            // r1013:2 splits into right 1013 and kind 2; r411 has no second part and asks for kind
            // 1.
            const QStringList right = f.mid(1).split(QLatin1Char(':'));
            if (!CheckRight(right[0].toInt(), right.value(1, QStringLiteral("1")).toInt(), false))
                col->SetReadOnly(true);
        }
    }
}

// Kinds 8 to 10 are fixed forms: only their labels.
bool layFixedForm(TStringExGrid* g, int kind)
{
    static const QStringList accounts{QStringLiteral("客  账[C]"), QStringLiteral("内部账[I]"), QStringLiteral("索赔账[W]"),
                                      QStringLiteral("保险账[P]"), QStringLiteral("合  计")};
    QStringList header;
    QStringList rows;
    // This form has no header row: its ten labels fill column 0 from row 0 down.
    if (kind == rgOtherInfo) {
        rows = {QStringLiteral("结算人"), QStringLiteral("收银员"), QStringLiteral("试车员"), QStringLiteral("总检完工时间"),
                QStringLiteral("总检完工人"), QStringLiteral("出厂日期"), QStringLiteral("出厂里程"), QStringLiteral("出厂操作员"),
                QStringLiteral("保险公司"), QStringLiteral("保险单号")};
        g->DrawZebra = false;
        g->SetRowCount(10);
        for (int r = 0; r < rows.size(); ++r)
            g->SetCells(0, r, rows[r]);
        return true;
    }
    if (kind == rgCashier)
        header = {QStringLiteral("账  类"), QStringLiteral("应收金额"), QStringLiteral("已收金额"), QStringLiteral("未收金额"),
                  QStringLiteral("核销标记")};
    else if (kind == rgCharges)
        header = {QStringLiteral("账  类"), QStringLiteral("工时费"), QStringLiteral("零件费"), QStringLiteral("外进货费"),
                  QStringLiteral("物料费"), QStringLiteral("外加工费"), QStringLiteral("其它费"), QStringLiteral("小  计")};
    else
        return false;
    g->DrawZebra = false;
    // Sizes only grow. The six rows are the header and five account lines; the charges form needs
    // eight columns, the cashier form five.
    if (g->ColCount() < header.size())
        g->SetColCount(int(header.size()));
    if (g->RowCount() < 6)
        g->SetRowCount(6);
    for (int c = 0; c < header.size(); ++c)
        g->SetCells(c, 0, header[c]);
    for (int r = 0; r < accounts.size(); ++r)
        g->SetCells(0, r + 1, accounts[r]);
    QFont bold = g->font();
    bold.setBold(true);
    g->SetRowFont(0, bold);
    return true;
}

// Each width must exceed the highest link column the loader writes for the kind. For repair items
// the worker ids end at 22, eleven names take 23 to 33 and eleven quantities 34 to 44, hence 45. A
// longer field list needs a larger width here.
int linkColumnsOf(int kind)
{
    switch (kind) {
    case rgRepairItems: return 45;
    case rgRequiredParts: return 15;
    case rgIssuedParts: return 29;
    case rgFreeItems: return 42;
    default: return 0;
    }
}

} // namespace repairlayout

void InitBillGridColumns_QX(TStringExGrid* grid, int billType, int gridKind)
{
    using namespace repairlayout;
    if (!grid)
        return;
    // Set before the early returns, so the fixed forms carry their kind too.
    grid->PositionTag = gridKind;
    if (layFixedForm(grid, gridKind))
        return;
    const Columns& columns = columnsOf(gridKind);
    if (columns.empty())
        return;
    // One more than the spec, for the row number; captions and hidden flags are built to the same
    // count.
    const int count = int(columns.size()) + 1;
    QStringList captions{QStringLiteral("行号")};
    for (const char* c : columns)
        captions << QString::fromUtf8(c).section(QLatin1Char('|'), 0, 0);
    grid->SetFixedCols(1);
    grid->SetupGridCols(count, QStringList(), captions, {}, std::vector<int>(size_t(count), 1),
                        systemColumns(billType, gridKind, count), {}, {});
    grid->GridCol(0)->SetCaption(captions.front());
    for (int c = 1; c < count; ++c) {
        TGridCol* col = grid->GridCol(c);
        // Type and control start from the defaults at each layout. The O flag depends on this,
        // since it makes a combo only of a column still at ctDefault.
        col->SetDataTypePro(dpString);
        col->SetControlType(ctDefault);
        applyFlags(col, QString::fromUtf8(columns[size_t(c - 1)]).split(QLatin1Char('|')).mid(1));
    }
    // Every row keeps its ids in the link grid; the kinds that print it have their own width.
    grid->SetCreateLinkGrid(true);
    if (TStringExGrid* link = grid->LinkGrid()) {
        const int links = linkColumnsOf(gridKind);
        // A kind without its own width gets at least as many link columns as the grid has; a link
        // grid that is already wider is not cut.
        link->SetColCount(links > 0 ? links : qMax(link->ColCount(), count));
    }
    if (gridKind != rgOrderList) {
        // A setting of 3 gives 6 rows, 80 gives 80, and one that is not positive gives 50. The
        // order list is left out because its fill sets the row count from the records.
        const int rows = ParseInt(GetSysParam(QStringLiteral("BillRowCount"), QString()));
        grid->SetRowCount(qMax(6, rows > 0 ? rows : 50));
    }
    grid->LoadColCustom();
}
