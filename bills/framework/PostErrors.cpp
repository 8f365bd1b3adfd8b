#include "bills/framework/PostErrors.h"

#include "core/server/Connection.h"

namespace ycb::bills {

namespace {

const QString kPost = QStringLiteral("过账错误");
const QString kVoucher = QStringLiteral("过账凭证错误");
const QString kPrefix = QStringLiteral("在过账时发生下列错误，不能过账。\r错误类型：");

struct Fixed {
    int code;
    bool voucher;
    bool prefixed;
    const char16_t* text;
};

// Codes whose message needs no value from the server.
const Fixed kFixed[] = {
    {-5009, true, false, u"在插入数据到凭证明细表时，没有执行成功！"},
    {-5007, true, false, u"在修改凭证明细数据时，没有执行成功！"},
    {-5006, true, false, u"在删除凭证明细数据时，没有执行成功！"},
    {-5005, true, false, u"您传入的凭证会计区间不正确！"},
    {-5004, true, false, u"您传入的会计科目已经被删除，请重新设置会计科目对照关系！"},
    {-5003, true, false, u"您传入的会计科目已经被分类，请重新设置会计科目对照关系！"},
    {-5002, true, false, u"您传入的会计科目不正确，请重新设置会计科目对照关系！"},
    {-5001, true, false, u"您传入的单据日期不正确！"},
    {-1090, false, false, u"异常中断错误，请联系软件开发商！"},
    {-202, true, false, u"借贷方金额都为0的凭证不能通过审核,写入会计科目库失败！ "},
    {-201, true, false, u"被红冲凭证的不能进行反记账操作！"},
    {-200, true, false, u"被红冲凭证的不能进行反审核操作！"},
    {-190, true, false, u"凭证辅助核算项目--\"结算方式\"所需数据未输入，不能进行审核！"},
    {-189, true, false, u"凭证辅助核算项目--\"数量\"所需数据未输入，不能进行审核！"},
    {-188, true, false, u"录入的凭证日期比已经有的小！"},
    {-187, true, false, u"凭证辅助核算项目--\"客户\"所需数据未输入，不能进行审核！"},
    {-186, true, false, u"凭证辅助核算项目--\"个人往来\"所需数据未输入，不能进行审核！"},
    {-185, true, false, u"凭证辅助核算项目--\"供应商\"所需数据未输入，不能进行审核！"},
    {-184, true, false, u"凭证辅助核算项目--\"部门\"所需数据未输入，不能进行审核！"},
    {-183, true, false, u"科目设置为不进行部门核算、科目已被删除或者分类，未能进行查询！"},
    {-182, true, false, u"凭证缺少往来单位，不能进行审核！"},
    {-181, true, false, u"凭证已经审核，不能再标记为出错！"},
    {-178, true, false, u"凭证已经被标记为审核出错误，不能进行审核、记账等凭证操作！"},
    {-169, true, false, u"只能对当月的凭证进行记账和反记账！"},
    {-164, true, false, u"本张凭证必须要出纳签字才能进行审核！"},
    {-161, true, false, u"凭证中不能借贷方都为0或都不为0！"},
    {-140, false, false, u"商品数量和尺码数量不相等,请检查后重新录入，再过帐！"},
    {-137, true, false, u"凭证的借贷方不平，不能进行审核！"},
    {-136, false, true, u"部门已经删除!"},
    {-130, false, false, u"在过账时发生下列错误，不能过账。\r非加权平均法的商品不能使用参考数量!"},
    {-123, false, true, u"其对应的凭证已经合并，不能修改!"},
    {-115, true, false, u"登账时凭证还末审核，请先审核！"},
    {-113, true, false, u"审核与制单不能为同一人！"},
    {-112, true, false, u"所有的凭证已审核，不能再次审核！"},
    {-102, true, false, u"数据库未能查询到符合条件的记录！"},
    {-101, false, true, u"其对应的凭证已经审核，不能修改!"},
    {-91, false, true, u"本月已经结转损益，不能再录入单据!"},
    {-58, false, false, u"系统配置为单据数量不允许超过调用订单数量！"},
    {-57, false, false, u"商品被删除或被移动，请检查后重新录入，再过帐！"},
    {-56, false, true, u"系统没有可用的零售仓库，请检查仓库资料中的零售选项!"},
    {-54, false, true, u"系统不允许零成本出库!"},
    {-43, true, false, u"写入会计科目库失败！"},
    {-42, false, true, u"操作数据库失败，请稍后重试"},
    {-41, false, true, u"操作数据库失败，请稍后重试"},
    {-2, false, true, u"操作数据库失败，请稍后重试"},
    {-13, false, true, u"单据日期不在本年内，不能过账!"},
    {-12, false, true, u"单据日期在本月开始日期之前，不能过账!"},
    {-11, false, true, u"期初建账没有完成，请到期初建账..开账中进行“开账”处理，再过账!"},
    {-8, false, true, u"收款金额和付款金额不等"},
};

QString goodsLines(const PostErrorNames& n, const QString& nameLabel)
{
    return QStringLiteral("商品编号：") + n.goodsCode + QStringLiteral("\r") + nameLabel + n.goodsName;
}

} // namespace

ErrorMessage PostErrorMessage(int code, const PostErrorNames& n)
{
    for (const Fixed& f : kFixed) {
        if (f.code == code) {
            const QString text = QString::fromUtf16(f.text);
            return {f.voucher ? kVoucher : kPost, f.prefixed ? kPrefix + text : text};
        }
    }
    const QString& w = n.serialWord;
    switch (code) {
    case -1099:
        return {kPost, n.fifthText};
    case -135:
        return {kPost, kPrefix + QStringLiteral("仓库已经删除，或者分类，不能过账!\r仓库：") + n.warehouseName};
    case -134:
        return {kPost, kPrefix + QStringLiteral("职员已经删除或者分类或者为管理员，不能过账!\r科目：") + n.accountName};
    case -133:
        return {kPost, kPrefix + QStringLiteral("单位已经删除，或者分类，不能过账!\r单位：") + n.partnerName};
    case -132:
    case -99:
        return {kPost, kPrefix + QStringLiteral("商品已经删除、移动或者分类，不能过账!\r")
                           + goodsLines(n, QStringLiteral("商品名称："))};
    case -55:
        return {kPost, kPrefix + QStringLiteral("商品从未入过库，不能退货!\r")
                           + goodsLines(n, QStringLiteral("商品名称："))};
    case -53:
        return {kPost, kPrefix + QStringLiteral("商品数量与") + w + QStringLiteral("个数不等，不能过账!\r")
                           + goodsLines(n, QStringLiteral("商品名称："))};
    case -52:
        return {kPost, kPrefix + QStringLiteral("商品[") + n.goodsName + QStringLiteral("]库存中已经存在相同的") + w
                           + QStringLiteral("!\r") + w + QStringLiteral("为：") + n.rawPartner};
    case -51:
        return {kPost, kPrefix + QStringLiteral("商品[") + n.goodsName + QStringLiteral("]库存中") + w
                           + QStringLiteral("不存在!\r错误ID为：") + n.rawPartner};
    case -5:
        return {kPost, kPrefix + QStringLiteral("成本单价为0\r") + goodsLines(n, QStringLiteral("商品："))};
    case -3:
        return {kPost, kPrefix + QStringLiteral("录入的商品数量为0\r") + goodsLines(n, QStringLiteral("商品："))};
    case -1:
        return {kPost, kPrefix + QStringLiteral("库存数量不够\r") + goodsLines(n, QStringLiteral("商品全名："))};
    default:
        return {kPost, kPrefix + QString::number(code)};
    }
}

SaveDiscard SaveRowDiscardOf(QChar letter)
{
    switch (letter.unicode()) {
    case 'B': return SaveDiscard::DeleteDraft;
    case 'O': return SaveDiscard::Method1062;
    case 'R': return SaveDiscard::Method1059;
    default: return SaveDiscard::None;
    }
}

ErrorMessage SaveRowErrorMessage(int code, const QString& goodsName, bool discarded)
{
    const QString head = discarded ? QStringLiteral("在保存单据时发生下列错误，不能保存。\r错误类型：")
                                   : QStringLiteral("在保存单据时发生下列错误，单据没有保存完整。\r错误类型：");
    QString body;
    if (code == -132 || code == -99)
        body = QStringLiteral("商品[") + goodsName + QStringLiteral("]已经删除、移动或者分类，不能过账！");
    else if (code == -1)
        body = QStringLiteral("保存单据行失败！");
    else
        body = QString::number(code);
    const QString kept = discarded ? QString() : QStringLiteral("已经存入的部分没有能删除，请打开这张单据核对后删除或重新保存。\r");
    return {QStringLiteral("保存错误"), head + body + QStringLiteral("\r") + kept};
}

ErrorReportHooks& ErrorHooks()
{
    static ErrorReportHooks hooks;
    return hooks;
}

// The server's reason for refusing a value, on a line of its own under the failure.
static ErrorMessage withRefusal(ErrorMessage m)
{
    m.text = WithServerRefusal(m.text);
    return m;
}

void ShowPostError(int code, const QString& goodsId, const QString& partnerId,
                   const QString& warehouseId, const QString& fifth)
{
    PostErrorNames n;
    n.goodsName = goodsId;
    n.goodsCode = goodsId;
    n.partnerName = partnerId;
    n.rawPartner = partnerId;
    n.warehouseName = warehouseId;
    n.accountName = fifth;
    n.fifthText = fifth;
    if (ErrorHooks().resolveNames)
        ErrorHooks().resolveNames(n, goodsId, partnerId, warehouseId, fifth);
    n.rawPartner = partnerId;
    n.fifthText = fifth;
    if (ErrorHooks().showMessage)
        ErrorHooks().showMessage(withRefusal(PostErrorMessage(code, n)));
}

QString StoredDraftKeptText() { return QStringLiteral("已存的草稿没有改变"); }

QString DraftLinesNotClearedText(int code)
{
    if (code == -2)
        return QStringLiteral("数据保存失败！\n原来的明细没有清除，") + StoredDraftKeptText();
    return QStringLiteral("草稿的表头已保存，但原来的明细没有清除，新的明细没有保存，请重新打开这张草稿核对！");
}

QString OrderLinesNotClearedText() { return QStringLiteral("数据保存失败！\n原来的明细没有清除，已存的单据没有改变"); }

bool ShowSaveRowError(QChar familyLetter, int billType, int billId, const QString& goodsName,
                      int code, const QString& afterwards, bool* kept)
{
    // The line's reason is taken before the discard's own call can replace it.
    const QString refusal = TakeServerRefusal();
    const SaveDiscard how = SaveRowDiscardOf(familyLetter);
    const Discarded done = how == SaveDiscard::None || !ErrorHooks().discard ? Discarded::Removed : ErrorHooks().discard(how, billType, billId);
    const bool discarded = done != Discarded::Failed;
    if (kept)
        *kept = done == Discarded::StoredVersionKept;
    ErrorMessage m = SaveRowErrorMessage(code, goodsName, discarded);
    if (!refusal.isEmpty())
        m.text += QLatin1Char('\n') + refusal;
    if (done == Discarded::StoredVersionKept) {
        if (!m.text.contains(StoredDraftKeptText()))
            m.text += QLatin1Char('\n') + StoredDraftKeptText();
    } else if (discarded && !afterwards.isEmpty()) {
        m.text += QLatin1Char('\n') + afterwards;
    }
    if (ErrorHooks().showMessage)
        ErrorHooks().showMessage(m);
    return discarded;
}

} // namespace ycb::bills
