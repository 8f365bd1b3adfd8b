/*
 * Builds the one-sentence summary of a bill from a table of templates keyed by bill type.
 * BuildBillSummary lets the installed resolver turn ids into names, rounds and formats the amount,
 * and hands both to BillSummaryText, which fills the slots of the type's template. The template
 * table and the resolver are function-local statics shared by all callers. While no resolver is
 * installed the names stay empty, though the sentence and its amount are still produced.
 */
#include "bills/framework/BillSummary.h"

#include "core/util/NumberUtils.h"

#include <QtCore/QHash>

namespace ycb::bills {

namespace {

// A template is text pieces with name slots: A account, G goods, P partner, W warehouse,
// M amount, H handler. Slots are written as "{A}" and so on.
const QHash<int, QString>& templates()
{
    // Built on the first call and constant from then on, so references and iterators into it stay
    // valid for the rest of the run.
    static const QHash<int, QString> table = [] {
        QHash<int, QString> t;
        // One text can serve several types. insert() replaces an existing entry, so a type listed
        // twice would keep the later text.
        auto add = [&t](std::initializer_list<int> types, const char16_t* text) {
            for (int type : types)
                t.insert(type, QString::fromUtf16(text));
        };
        // Slots may stand in any order, and a name without a slot in the template is dropped: type
        // 131 shows goods and handler but ignores the partner.
        add({105}, u"从【{P}】询价商品【{G}】等:{H}");
        add({106}, u"从【{P}】计划进货【{G}】等:{H}");
        add({107}, u"销售报价【{G}】等给【{P}】:{H}");
        add({111}, u"从【{P}】订货购进【{G}】等:{H}");
        add({112}, u"从【{P}】购进【{G}】等:{H}");
        add({113}, u"进货退货【{G}】等给【{P}】:{H}");
        add({114}, u"销售订货【{G}】等给【{P}】:{H}");
        add({115, 121}, u"销售【{G}】等给【{P}】:{H}");
        add({116}, u"【{P}】销售退货【{G}】等:{H}");
        add({117}, u"零售【{G}】等给【{P}】:{H}");
        add({118}, u"零售退货【{G}】等给【{P}】:{H}");
        add({119}, u"进货换货【{G}】等给【{P}】:{H}");
        add({120}, u"【{P}】销售换货【{G}】等:{H}");
        add({122}, u"从【{P}】估价购进【{G}】等:{H}");
        add({131, 144}, u"入库【{G}】等:{H}");
        add({132, 145}, u"出库【{G}】等:{H}");
        add({133}, u"报损【{G}】等:{H}");
        add({134}, u"报溢【{G}】等:{H}");
        add({135}, u"用原料【{G}】等拆卸或组装:{H}");
        add({136}, u"调拨【{G}】等货到【{W}】: {H}");
        add({137}, u"从【{W}】变价调拨【{G}】等货:{H}");
        add({138}, u"部分调整【{G}】等的成本价:{H}");
        add({139}, u"账外入库【{G}】等:{H}");
        add({140}, u"账外出库【{G}】等:{H}");
        add({141}, u"领料【{G}】等:{H}");
        add({142}, u"退料【{G}】等:{H}");
        add({143}, u"调整【{W}】的【{G}】等商品的货位: {H}");
        add({146}, u"领用低值易耗品【{G}】等:{H}");
        add({147}, u"退还低值易耗品【{G}】等:{H}");
        add({148}, u"赔偿低值易耗品【{G}】等:{H}");
        add({149}, u"报损低值易耗品【{G}】等:{H}");
        add({150}, u"从【{P}】分摊【{G}】等:{H}");
        add({151}, u"委托【{G}】等给【{P}】:{H}");
        add({152}, u"委托结算【{G}】等【{P}】:{H}");
        add({153}, u"委托退货【{G}】等【{P}】:{H}");
        add({154}, u"委托调价【{G}】等【{P}】:{H}");
        add({155}, u"受托【{G}】等从【{P}】:{H}");
        add({156}, u"受托结算【{G}】等【{P}】:{H}");
        add({157}, u"受托退货【{G}】等给【{P}】:{H}");
        add({158}, u"受托调价【{G}】等【{P}】:{H}");
        add({161}, u"从【{P}】借进【{G}】等:{H}");
        add({162}, u"还回从【{P}】借进的【{G}】等:{H}");
        add({163}, u"结算从【{P}】借进的【{G}】等:{H}");
        add({164}, u"【{P}】借出【{G}】等:{H}");
        add({165}, u"【{P}】借出还回【{G}】等:{H}");
        add({166}, u"结算【{P}】借出的【{G}】等:{H}");
        add({167}, u"客户【{P}】维修入库【{G}】等:{H}");
        add({168}, u"客户【{P}】维修出库【{G}】等:{H}");
        add({169}, u"维修品【{G}】等返厂【{P}】维修:{H}");
        add({170}, u"维修品【{G}】等修完从【{P}】返回:{H}");
        // With account X, partner Y, amount "100.00" and handler Z, types 171 and 229 both read
        // "【X】收到【Y】款100.00元:Z".
        add({171, 229}, u"【{A}】收到【{P}】款{M}元:{H}");
        add({172, 228}, u"【{A}】付款给【{P}】{M}元:{H}");
        add({173}, u"现金付【{A}】等费用{M}元:{H}");
        add({174}, u"【{A}】等费用共{M}元:{H}");
        add({175}, u"【{A}】等收入共{M}元:{H}");
        add({176}, u"转款到【{A}】等共{M}元:{H}");
        add({177}, u"【{A}】借款给职员【{P}】{M}元:{H}");
        add({178}, u"【{A}】职员【{P}】还款{M}元:{H}");
        add({180}, u"【{A}】代收【{P}】款{M}元:{H}");
        add({182}, u"购置【{A}】等固定资产:{H}");
        add({183}, u"变卖【{A}】等固定资产:{H}");
        add({184}, u"折旧【{A}】等固定资产:{H}");
        add({185}, u"待摊::{H}");
        add({186}, u"摊销::{H}");
        add({187, 190}, u"调账::在【{P}】的往来账上盈利{M}元:{H}");
        add({188, 189}, u"调账::在【{P}】的往来账上亏损{M}元:{H}");
        add({191}, u"调账::调账收入盘点:{H}");
        add({192}, u"调账::调账亏损盘点:{H}");
        add({193}, u"【{A}】支付工资{M}元:{H}");
        add({194}, u"【{A}】分配{M}元到工资费用:{H}");
        add({195}, u"修改【{W}】的【{G}】等商品的批号: {H}");
        add({220}, u"计划配送【{G}】等给【{P}】:{H}");
        add({221}, u"门店【{P}】请货入库【{G}】等:{H}");
        add({222}, u"配送【{G}】等货到【{W}】: {H}");
        add({223}, u"从【{W}】配送【{G}】等货:{H}");
        add({224}, u"从【{P}】配送入库【{G}】等:{H}");
        add({225}, u"配送入库退货【{G}】等给【{P}】:{H}");
        add({226}, u"配送出库【{G}】等给【{P}】:{H}");
        add({227}, u"【{P}】配送出库退货【{G}】等:{H}");
        add({231}, u"借出工具【{G}】等:{H}");
        add({232}, u"归还工具【{G}】等:{H}");
        add({241}, u"生产计划【{G}】等给【{P}】:{H}");
        add({242}, u"生产任务【{G}】等给【{P}】:{H}");
        add({243}, u"生产领料【{G}】等:{H}");
        add({244}, u"生产退料【{G}】等:{H}");
        add({245}, u"客户【{P}】完工验收【{G}】等:{H}");
        add({246}, u"生产费用分配【{A}】等费用{M}元:{H}");
        add({247}, u"生产报损【{G}】等:{H}");
        add({248}, u"生产报溢【{G}】等:{H}");
        add({249}, u"委外生产计划【{G}】等给【{P}】:{H}");
        add({250}, u"委外生产加工【{G}】等给【{P}】:{H}");
        add({251}, u"委外领料【{G}】等:{H}");
        add({252}, u"委外退料【{G}】等:{H}");
        add({253}, u"客户【{P}】委外验收【{G}】等:{H}");
        add({254}, u"委外加工费用【{A}】等费用{M}元:{H}");
        add({255}, u"【{A}】委外结算给【{P}】{M}元:{H}");
        add({300}, u"盘点【{W}】仓库:{H}");
        return t;
    }();
    return table;
}

SummaryNameResolver& resolver()
{
    // Returned by reference so that the setter and BuildBillSummary work on the same object. No
    // lock guards it, so install the resolver before other threads build summaries.
    static SummaryNameResolver r;
    return r;
}

} // namespace

QString BillSummaryText(int billType, const BillSummaryNames& n, const QString& amountText)
{
    // A type missing from the table yields an empty text, not an error.
    const auto it = templates().constFind(billType);
    if (it == templates().constEnd())
        return {};
    // One pass over the template, so a name that itself contains "{G}" is left alone.
    const QString& tpl = it.value();
    QString out;
    // The extra 64 characters are only a starting allowance for the names; longer ones make the
    // string grow.
    out.reserve(tpl.size() + 64);
    for (qsizetype i = 0; i < tpl.size(); ++i) {
        // A slot is exactly three characters. The bounds test keeps the look-ahead inside the
        // template, so a "{" among the last two characters is copied as plain text.
        if (tpl[i] == QLatin1Char('{') && i + 2 < tpl.size() && tpl[i + 2] == QLatin1Char('}')) {
            switch (tpl[i + 1].unicode()) {
            case 'A': out += n.account; break;
            case 'G': out += n.goods; break;
            case 'P': out += n.partner; break;
            case 'W': out += n.warehouse; break;
            case 'H': out += n.handler; break;
            case 'M': out += amountText; break;
            // An unknown letter is copied with its braces, which makes a mistyped slot visible in
            // the summary.
            default: out += tpl.mid(i, 3); break;
            }
            // Together with the loop's own ++i this skips the whole slot: in "从【{P}】" the slot
            // starts at index 2 and reading resumes at 5.
            i += 2;
        } else {
            out += tpl[i];
        }
    }
    return out;
}

// Replaces the previous resolver; an empty function brings back summaries without names.
void SetSummaryNameResolver(SummaryNameResolver r) { resolver() = std::move(r); }

// Overwrites `text` completely, so a type without a template clears whatever it held.
void BuildBillSummary(const QString& accountId, const QString& wareId, const QString& partnerId,
                      QString& text, double amount, int billType, const QString& stockId,
                      const QString& employeeId)
{
    BillSummaryNames names;
    // The resolver takes the employee before the stock, the reverse of this function's own
    // parameters. All are QString, so the compiler would not notice a swap.
    if (resolver())
        resolver()(names, accountId, wareId, partnerId, employeeId, stockId);
    // The amount shows every decimal of the amount kind: 100 reads "100.00".
    text = BillSummaryText(billType, names, FormatFloat(GetKindPattern(3), RoundByKind(3, amount)));
}

} // namespace ycb::bills
