/*
 * Turns the server's numeric result codes into user messages and a go-on or stop answer.
 * RepairResultText is the shared table, and an empty text from it means the code is unknown here.
 * ShowBillResultMessageQX relies on that to choose between its own message box and the general
 * posting error dialog, and ShowPostError_QX sends it the repair posting codes. The delete
 * refusals have a switch of their own, because there the same small numbers carry other meanings.
 */
#include "repair/RepairResult_QX.h"

#include "bills/framework/PostErrors.h"
#include "forms/MessageForm.h"

#include <QHash>

// A missing code yields an empty string rather than a default message; ShowBillResultMessageQX
// tests for exactly that, so an entry with an empty text would count as unknown.
QString RepairResultText(int code)
{
    static const QHash<int, QString> texts{
        {-1001, QStringLiteral("储值卡扣款出错！")},
        {-307, QStringLiteral("报案号重复！")},
        {-306, QStringLiteral("此单据已做收款单，不能反确认！")},
        {-305, QStringLiteral("领料数量不等于零的单据，不可以删除！")},
        {-304, QStringLiteral("接车单/快修单配件数量小于零！")},
        {-303, QStringLiteral("没有选择索赔单位，请选择！")},
        {-302, QStringLiteral("没有选择保险公司，请选择！")},
        {-301, QStringLiteral("会员免费项目不足，请修改！")},
        {-300, QStringLiteral("此单据已被保险理赔或三包索赔提取过，不能反结算。请先删除提取的单据，再试！")},
        {-171, QStringLiteral("期初资产和负债类、权益类不相等，不能开账！")},
        {-170, QStringLiteral("期初的收入和支出类不能有值！")},
        {-137, QStringLiteral("凭证借贷不平，不能进行审核！")},
        {-136, QStringLiteral("你的权限不能查阅此类科目的明细！")},
        {-135, QStringLiteral("仓库已经删除或分类！")},
        {-134, QStringLiteral("科目已经删除或分类！")},
        {-133, QStringLiteral("单位已经删除或分类！")},
        {-132, QStringLiteral("商品已经删除或分类！")},
        {-127, QStringLiteral("还未开账，不能结账和反结账！")},
        {-126, QStringLiteral("本月有单据，不能反结账！")},
        {-125, QStringLiteral("本期未结转损益！")},
        {-124, QStringLiteral("本期已经进行过结转损益！")},
        {-123, QStringLiteral("发现未登账凭证！")},
        {-122, QStringLiteral("库存仓库还有商品，不能添加或分类")},
        {-121, QStringLiteral("往来单位还有应收应付余额，不能添加或分类")},
        {-120, QStringLiteral("库存商品还有库存或借进借出，不能添加或分类")},
        {-119, QStringLiteral("对应的基本信息已经过账，不能添加或分类")},
        {-118, QStringLiteral("会计科目为系统行，不能添加或分类")},
        {-117, QStringLiteral("会计科目有期初或当前的余额，不能添加或分类")},
        {-116, QStringLiteral("反审核时凭证已登账，请先反登账")},
        {-115, QStringLiteral("登账时凭证还末审核，请先审核！")},
        {-114, QStringLiteral("反审核一张凭证时必须为同一人！")},
        {-113, QStringLiteral("审核与制单不能为同一人！")},
        {-112, QStringLiteral("所有的凭证已审核，不能再次审核！")},
        {-111, QStringLiteral("计算当前的应收应付出错！")},
        {-110, QStringLiteral("有未完成的凭证！")},
        {-108, QStringLiteral("初次使用，请先添加数据!")},
        {-107, QStringLiteral("删除时数据不存在")},
        {-106, QStringLiteral("添加时数据已存在")},
        {-105, QStringLiteral("已经开账，不能进行修改！")},
        {-104, QStringLiteral("已经有单据过账，不能进行修改！")},
        {-103, QStringLiteral("数据库写入数据失败，请再试一次！")},
        {-102, QStringLiteral("数据库未能查询到符合条件的记录！")},
        {-101, QStringLiteral("数据库查询数据失败，请再试一次！")},
        {-14, QStringLiteral("对不起，这张单据已经作了月结存，不能反冲！")},
        {-12, QStringLiteral("不能在月结存日期之前进行结转损益！")},
        {-11, QStringLiteral("本期还没有开账！")},
        {-8, QStringLiteral("收付款金额不等！")},
        {-2, QStringLiteral("数据库查询数据失败，请再试一次！")},
        {-1, QStringLiteral("数据库未能查询到符合条件的记录！")},
    };
    return texts.value(code);
}

// Kept apart from RepairResultText because the codes overlap: -2 is a failed query there, but here
// a record that related data still refers to. Pass only the result of a delete.
QString RepairDeleteRefusalText(int code)
{
    switch (code) {
    case -1: return QStringLiteral("数据库删除失败！");
    // Another record still names it: it stays, and the list says why, whatever the kind.
    case -2: return QStringLiteral("此记录还有相关数据存在，不能删除！");
    case -3: return QStringLiteral("此记录为系统记录，不能删除！");
    case -4: return QStringLiteral("此记录为一个结点，不能删除！");
    case -5: return QStringLiteral("此记录已经过账，不能删除！");
    default: return {};
    }
}

bool ShowBillResultMessageQX(int code)
{
    if (code == 0)
        return true;
    // -109 has no entry in the table, so without this early return it would fall through to the
    // posting error dialog instead of staying silent.
    if (code == -109)
        return false;
    const QString text = RepairResultText(code);
    if (text.isEmpty()) {
        ycb::bills::ShowPostError(code, QString(), QString(), QString(), QString());
        return false;
    }
    QString answer;
    // Only the icon argument differs for these two codes; they still return false like the other
    // failures.
    const bool info = code == -1001 || code == -14;
    ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myok"), answer,
                    info ? QStringLiteral("info") : QString());
    return code == -108;
}

void ShowPostError_QX(int code, const QString& goodsId, const QString& partnerId, const QString& warehouseId,
                      const QString& fifth)
{
    // Each code from -307 to -300 has a table entry, so the fallback with blank detail values is
    // not reached from here. Removing one of those entries would lose the goods, partner and
    // warehouse details for that code.
    if (code >= -307 && code <= -300) {
        ShowBillResultMessageQX(code);
        return;
    }
    ycb::bills::ShowPostError(code, goodsId, partnerId, warehouseId, fifth);
}
