/*
 * Checks the texts shown when posting or saving a bill fails. The first tests treat them as plain
 * functions of an error code and some names: a table pairs posting codes with caption and text,
 * and a shorter one does so for saving a row. The later tests go through the reporting calls, with
 * the global hooks replaced by recorders that write to one list. That list keeps the order of
 * events, so it can be seen that a bill is discarded before its message appears.
 */
#include "bills/framework/PostErrors.h"

#include <gtest/gtest.h>

using namespace ycb::bills;

namespace {

// The fields set here differ from one another, so a message built from the wrong one fails.
// rawPartner stands apart from partnerName: -52 prints SN-42 as the serial number, while -133
// prints 甲公司 as the partner.
PostErrorNames names()
{
    PostErrorNames n;
    n.goodsName = QStringLiteral("螺丝");
    n.goodsCode = QStringLiteral("G01");
    n.partnerName = QStringLiteral("甲公司");
    n.rawPartner = QStringLiteral("SN-42");
    n.warehouseName = QStringLiteral("一号库");
    n.accountName = QStringLiteral("张三");
    n.fifthText = QStringLiteral("超出信用额度");
    return n;
}

const char* const P = "在过账时发生下列错误，不能过账。\r错误类型：";
const char* const POST = "过账错误";
const char* const VOUCHER = "过账凭证错误";

// `prefixed` tells that the message starts with the common lead P; `text` then holds only the part
// after it.
struct PostCase {
    int code;
    const char* caption;
    bool prefixed;
    const char* text;
};

// Codes without a text of their own show their number after the lead, as -7, -4 and -100000 do.
// Some codes share a text, such as -99 with -132, and -42 with -41 and -2. The row of -130 is not
// prefixed because its text brings the first sentence of the lead without the rest.
const PostCase kPostCases[] = {
    {-5009, VOUCHER, false, "在插入数据到凭证明细表时，没有执行成功！"},
    {-5007, VOUCHER, false, "在修改凭证明细数据时，没有执行成功！"},
    {-5006, VOUCHER, false, "在删除凭证明细数据时，没有执行成功！"},
    {-5005, VOUCHER, false, "您传入的凭证会计区间不正确！"},
    {-5004, VOUCHER, false, "您传入的会计科目已经被删除，请重新设置会计科目对照关系！"},
    {-5003, VOUCHER, false, "您传入的会计科目已经被分类，请重新设置会计科目对照关系！"},
    {-5002, VOUCHER, false, "您传入的会计科目不正确，请重新设置会计科目对照关系！"},
    {-5001, VOUCHER, false, "您传入的单据日期不正确！"},
    {-1099, POST, false, "超出信用额度"},
    {-1090, POST, false, "异常中断错误，请联系软件开发商！"},
    {-202, VOUCHER, false, "借贷方金额都为0的凭证不能通过审核,写入会计科目库失败！ "},
    {-201, VOUCHER, false, "被红冲凭证的不能进行反记账操作！"},
    {-200, VOUCHER, false, "被红冲凭证的不能进行反审核操作！"},
    {-190, VOUCHER, false, "凭证辅助核算项目--\"结算方式\"所需数据未输入，不能进行审核！"},
    {-189, VOUCHER, false, "凭证辅助核算项目--\"数量\"所需数据未输入，不能进行审核！"},
    {-188, VOUCHER, false, "录入的凭证日期比已经有的小！"},
    {-187, VOUCHER, false, "凭证辅助核算项目--\"客户\"所需数据未输入，不能进行审核！"},
    {-186, VOUCHER, false, "凭证辅助核算项目--\"个人往来\"所需数据未输入，不能进行审核！"},
    {-185, VOUCHER, false, "凭证辅助核算项目--\"供应商\"所需数据未输入，不能进行审核！"},
    {-184, VOUCHER, false, "凭证辅助核算项目--\"部门\"所需数据未输入，不能进行审核！"},
    {-183, VOUCHER, false, "科目设置为不进行部门核算、科目已被删除或者分类，未能进行查询！"},
    {-182, VOUCHER, false, "凭证缺少往来单位，不能进行审核！"},
    {-181, VOUCHER, false, "凭证已经审核，不能再标记为出错！"},
    {-178, VOUCHER, false, "凭证已经被标记为审核出错误，不能进行审核、记账等凭证操作！"},
    {-169, VOUCHER, false, "只能对当月的凭证进行记账和反记账！"},
    {-164, VOUCHER, false, "本张凭证必须要出纳签字才能进行审核！"},
    {-161, VOUCHER, false, "凭证中不能借贷方都为0或都不为0！"},
    {-140, POST, false, "商品数量和尺码数量不相等,请检查后重新录入，再过帐！"},
    {-137, VOUCHER, false, "凭证的借贷方不平，不能进行审核！"},
    {-136, POST, true, "部门已经删除!"},
    {-135, POST, true, "仓库已经删除，或者分类，不能过账!\r仓库：一号库"},
    {-134, POST, true, "职员已经删除或者分类或者为管理员，不能过账!\r科目：张三"},
    {-133, POST, true, "单位已经删除，或者分类，不能过账!\r单位：甲公司"},
    {-132, POST, true, "商品已经删除、移动或者分类，不能过账!\r商品编号：G01\r商品名称：螺丝"},
    {-99, POST, true, "商品已经删除、移动或者分类，不能过账!\r商品编号：G01\r商品名称：螺丝"},
    {-130, POST, false, "在过账时发生下列错误，不能过账。\r非加权平均法的商品不能使用参考数量!"},
    {-123, POST, true, "其对应的凭证已经合并，不能修改!"},
    {-115, VOUCHER, false, "登账时凭证还末审核，请先审核！"},
    {-113, VOUCHER, false, "审核与制单不能为同一人！"},
    {-112, VOUCHER, false, "所有的凭证已审核，不能再次审核！"},
    {-102, VOUCHER, false, "数据库未能查询到符合条件的记录！"},
    {-101, POST, true, "其对应的凭证已经审核，不能修改!"},
    {-91, POST, true, "本月已经结转损益，不能再录入单据!"},
    {-58, POST, false, "系统配置为单据数量不允许超过调用订单数量！"},
    {-57, POST, false, "商品被删除或被移动，请检查后重新录入，再过帐！"},
    {-56, POST, true, "系统没有可用的零售仓库，请检查仓库资料中的零售选项!"},
    {-55, POST, true, "商品从未入过库，不能退货!\r商品编号：G01\r商品名称：螺丝"},
    {-54, POST, true, "系统不允许零成本出库!"},
    {-53, POST, true, "商品数量与序列号个数不等，不能过账!\r商品编号：G01\r商品名称：螺丝"},
    {-52, POST, true, "商品[螺丝]库存中已经存在相同的序列号!\r序列号为：SN-42"},
    {-51, POST, true, "商品[螺丝]库存中序列号不存在!\r错误ID为：SN-42"},
    {-43, VOUCHER, false, "写入会计科目库失败！"},
    {-42, POST, true, "操作数据库失败，请稍后重试"},
    {-41, POST, true, "操作数据库失败，请稍后重试"},
    {-2, POST, true, "操作数据库失败，请稍后重试"},
    {-13, POST, true, "单据日期不在本年内，不能过账!"},
    {-12, POST, true, "单据日期在本月开始日期之前，不能过账!"},
    {-11, POST, true, "期初建账没有完成，请到期初建账..开账中进行“开账”处理，再过账!"},
    {-8, POST, true, "收款金额和付款金额不等"},
    {-5, POST, true, "成本单价为0\r商品编号：G01\r商品：螺丝"},
    {-3, POST, true, "录入的商品数量为0\r商品编号：G01\r商品：螺丝"},
    {-1, POST, true, "库存数量不够\r商品编号：G01\r商品全名：螺丝"},
    {-7, POST, true, "-7"},
    {-4, POST, true, "-4"},
    {-100000, POST, true, "-100000"},
};

TEST(PostErrors, EveryCodeHasItsCaptionAndText)
{
    const PostErrorNames n = names();
    for (const PostCase& c : kPostCases) {
        const ErrorMessage m = PostErrorMessage(c.code, n);
        const QString want = (c.prefixed ? QString::fromUtf8(P) : QString()) + QString::fromUtf8(c.text);
        EXPECT_EQ(m.caption, QString::fromUtf8(c.caption)) << c.code;
        EXPECT_EQ(m.text, want) << c.code;
    }
}

TEST(PostErrors, SerialMessagesUseTheProgramsSerialWord)
{
    PostErrorNames n = names();
    // names() leaves serialWord at its default, which the table above shows as 序列号. Another word
    // has to replace it in both places of -52 and in -53.
    n.serialWord = QStringLiteral("串号");
    EXPECT_EQ(PostErrorMessage(-52, n).text,
              QString::fromUtf8(P) + QStringLiteral("商品[螺丝]库存中已经存在相同的串号!\r串号为：SN-42"));
    EXPECT_TRUE(PostErrorMessage(-53, n).text.contains(QStringLiteral("商品数量与串号个数不等")));
}

TEST(PostErrors, ServerTextOfMinus1099IsShownUnchanged)
{
    PostErrorNames n;
    n.fifthText = QStringLiteral("该类单据不能在此过账！");
    EXPECT_EQ(PostErrorMessage(-1099, n).text, n.fifthText);
    // An empty server text gives an empty message; neither the lead nor the number is put in its
    // place.
    n.fifthText.clear();
    EXPECT_EQ(PostErrorMessage(-1099, n).text, QString());
}

TEST(SaveRowErrors, MessagesAndDiscardByFamily)
{
    const QString head = QStringLiteral("在保存单据时发生下列错误，不能保存。\r错误类型：");
    // Saving has its own set of texts: -3 has a text when posting but shows its bare number here,
    // and so does -1099, since SaveRowErrorMessage takes no server text. The goods name appears
    // for -132 and -99.
    struct { int code; const char* body; } cases[] = {
        {-132, "商品[螺丝]已经删除、移动或者分类，不能过账！"},
        {-99, "商品[螺丝]已经删除、移动或者分类，不能过账！"},
        {-1, "保存单据行失败！"},
        {-3, "-3"},
        {-1099, "-1099"},
    };
    for (const auto& c : cases) {
        const ErrorMessage m = SaveRowErrorMessage(c.code, QStringLiteral("螺丝"));
        EXPECT_EQ(m.caption, QStringLiteral("保存错误")) << c.code;
        EXPECT_EQ(m.text, head + QString::fromUtf8(c.body) + QStringLiteral("\r")) << c.code;
    }
    // The letter is case-sensitive: B deletes the draft, while b discards nothing, like X.
    struct { char letter; SaveDiscard discard; } letters[] = {
        {'B', SaveDiscard::DeleteDraft}, {'O', SaveDiscard::Method1062},
        {'R', SaveDiscard::Method1059},  {'X', SaveDiscard::None}, {'b', SaveDiscard::None},
    };
    for (const auto& l : letters)
        EXPECT_EQ(SaveRowDiscardOf(QLatin1Char(l.letter)), l.discard) << l.letter;
}

} // namespace

namespace {

class ErrorReportTest : public ::testing::Test {
protected:
    QStringList events;
    bool discardWorks = true;
    void SetUp() override
    {
        // The hooks are global and the two set below capture this fixture, so TearDown has to put
        // the copy back; a report made after the fixture is gone would otherwise call into a dead
        // object.
        saved = ErrorHooks();
        ErrorHooks().showMessage = [this](const ErrorMessage& m) { events.append(m.caption + QLatin1Char('|') + m.text); };
        ErrorHooks().discard = [this](SaveDiscard how, int type, int id) {
            events.append(QStringLiteral("discard %1 %2 %3").arg(int(how)).arg(type).arg(id));
            return discardWorks ? Discarded::Removed : Discarded::Failed;
        };
    }
    void TearDown() override { ErrorHooks() = saved; }

private:
    ErrorReportHooks saved;
};

TEST_F(ErrorReportTest, PostErrorShowsResolvedNamesAndTheRawSerial)
{
    // The resolver overwrites partnerName on purpose. The text must still end in SN-9, because for
    // -52 the partner argument carries the serial number and is printed unresolved.
    ErrorHooks().resolveNames = [](PostErrorNames& n, const QString& goods, const QString& partner,
                                   const QString&, const QString&) {
        if (goods == QLatin1String("G-ID"))
            n.goodsName = QStringLiteral("螺丝");
        n.partnerName = QStringLiteral("resolved ") + partner; // must not replace the serial
    };
    ShowPostError(-52, QStringLiteral("G-ID"), QStringLiteral("SN-9"), {}, {});
    ASSERT_EQ(events.size(), 1);
    EXPECT_TRUE(events[0].endsWith(QStringLiteral("商品[螺丝]库存中已经存在相同的序列号!\r序列号为：SN-9")))
        << events[0].toStdString();
}

TEST_F(ErrorReportTest, FailedLookupLeavesTheIds)
{
    // The warehouse ID is the third string after the code and reaches the text as it came. The
    // fourth string is the server's own text, which -1099 shows without the lead.
    ShowPostError(-135, {}, {}, QStringLiteral("W-ID"), {});
    ASSERT_EQ(events.size(), 1);
    EXPECT_TRUE(events[0].endsWith(QStringLiteral("仓库：W-ID")));
    events.clear();
    ShowPostError(-1099, {}, {}, {}, QStringLiteral("额度不足"));
    EXPECT_EQ(events, QStringList{QStringLiteral("过账错误|额度不足")});
}

TEST_F(ErrorReportTest, SaveRowErrorDiscardsTheBillBeforeShowing)
{
    // Discard first, message second: the message states what became of the bill, so the outcome
    // must be known before it is built. O maps to Method1062, and type 114 and bill 77 are passed
    // on unchanged.
    ShowSaveRowError(QLatin1Char('O'), 114, 77, {}, -1);
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0], QStringLiteral("discard %1 114 77").arg(int(SaveDiscard::Method1062)));
    EXPECT_TRUE(events[1].startsWith(QStringLiteral("保存错误|")));
    events.clear();
    // X maps to no discard, so the discard hook is not called and the message is the single event.
    ShowSaveRowError(QLatin1Char('X'), 115, 5, {}, -3);
    ASSERT_EQ(events.size(), 1);
    EXPECT_TRUE(events[0].startsWith(QStringLiteral("保存错误|")));
}

// A discard that fails leaves part of the bill stored: the message must not say nothing was kept,
// nor name what the discard would have taken with it.
TEST_F(ErrorReportTest, SaveRowErrorWhoseDiscardFailsSaysPartIsStored)
{
    for (const bool works : {true, false}) {
        SCOPED_TRACE(works ? "discarded" : "discard failed");
        events.clear();
        discardWorks = works;
        // The return value says whether the bill is gone. On success the last argument is added to
        // the text; on failure it is left out and the text says that the stored part could not be
        // deleted. The cause of the error is named in both.
        EXPECT_EQ(ShowSaveRowError(QLatin1Char('B'), 172, 9, {}, -1, QStringLiteral("草稿已一并删除。")), works);
        ASSERT_EQ(events.size(), 2);
        const QString& text = events[1];
        EXPECT_EQ(text.contains(QStringLiteral("不能保存。")), works) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("草稿已一并删除。")), works) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("已经存入的部分没有能删除")), !works) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("保存单据行失败！"))) << text.toStdString();
    }
}

} // namespace
