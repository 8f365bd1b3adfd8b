/*
 * Turns Chinese texts into the letters users type to find records, and checks the results against
 * fixed tables. Two sources of letters are involved: one letter for each character of
 * U+4E00..U+9FA5, and a list of letters for characters with several readings. GetPinYinInitials
 * prefers the first letter of that list, GetPinYinCode gives the same letters upper-cased and
 * without spaces, and GetPinYinVariants starts from the single-letter table and adds a line for
 * each further reading. The two sources may disagree about a character, so a change to either can
 * alter one function and not the other.
 */
#include "core/lookup/Pinyin.h"

#include <gtest/gtest.h>

#include <QtCore/QSet>
#include <QtCore/QStringList>

using namespace ycb;

namespace {

// Both texts are UTF-8. In the variants test `initials` holds the whole expected result, with its
// line ends.
struct Case {
    const char* text;
    const char* initials;
};

// Business words, names and mixed texts as users key them; polyphones use their first reading.
const Case kInitialCases[] = {
    {"商品名称", "SPMC"}, {"往来单位", "WLDW"}, {"职员", "ZY"}, {"部门", "BM"},
    {"仓库", "CK"}, {"会计科目", "HJKM"}, {"进货入库单", "JHRKD"}, {"销售出库单", "XSCKD"},
    {"零售退货单", "LSTHD"}, {"收款单", "SKD"}, {"付款单", "FKD"}, {"现金费用单", "XJFYD"},
    {"固定资产", "GDZC"}, {"库存商品", "KCSP"}, {"应收账款", "YSZK"}, {"应付账款", "YFZK"},
    {"预收账款", "YSZK"}, {"预付账款", "YFZK"}, {"银行存款", "YHCK"}, {"主营业务收入", "ZYYWSR"},
    {"主营业务成本", "ZYYWCB"}, {"管理费用", "GLFY"}, {"财务费用", "CWFY"}, {"营业外收入", "YYWSR"},
    {"北京", "BJ"}, {"上海", "SH"}, {"广州", "GZ"}, {"深圳", "SZ"}, {"天津", "TJ"},
    {"杭州", "HZ"}, {"南京", "NJ"}, {"武汉", "WH"}, {"成都", "CD"}, {"西安", "XA"},
    {"沈阳", "SY"}, {"哈尔滨", "HEB"}, {"长沙", "CS"}, {"长春", "CC"}, {"郑州", "ZZ"},
    {"济南", "JN"}, {"青岛", "QD"}, {"大连", "DL"}, {"福州", "FZ"},
    {"昆明", "KM"}, {"贵阳", "GY"}, {"南宁", "NN"}, {"海口", "HK"}, {"兰州", "LZ"},
    {"银川", "YC"}, {"西宁", "XN"}, {"拉萨", "LS"}, {"乌鲁木齐", "WLMQ"}, {"呼和浩特", "HHHT"},
    {"石家庄", "SJZ"}, {"太原", "TY"}, {"合肥", "HF"}, {"南昌", "NC"}, {"苏州", "SZ"},
    {"无锡", "WX"}, {"宁波", "NB"}, {"温州", "WZ"}, {"佛山", "FS"}, {"东莞", "DG"},
    {"张三", "ZS"}, {"李四", "LS"}, {"王五", "WW"}, {"赵六", "ZL"}, {"刘德华", "LDH"},
    {"周杰伦", "ZJL"}, {"陈小春", "CXC"}, {"黄晓明", "HXM"}, {"杨过", "YG"}, {"郭靖", "GJ"},
    {"孙悟空", "SWK"}, {"诸葛亮", "ZGL"}, {"欧阳修", "OYX"}, {"司马迁", "SMQ"},
    {"轮胎", "LT"}, {"机油", "JY"}, {"刹车片", "SCP"}, {"火花塞", "HHS"}, {"雨刮器", "YGQ"},
    {"空气滤清器", "KQLQQ"}, {"变速箱油", "BSXY"}, {"蓄电池", "XDC"}, {"轮毂", "LG"},
    {"保险杠", "BXG"}, {"大灯", "DD"}, {"后视镜", "HSJ"}, {"方向盘", "FXP"}, {"离合器", "LHQ"},
    {"发动机", "FDJ"}, {"汽车美容", "QCMR"}, {"洗车", "XC"}, {"打蜡", "DL"}, {"贴膜", "TM"},
    {"维修工单", "WXGD"}, {"配件", "PJ"}, {"工时费", "GSF"}, {"会员卡", "HYK"},
    {"积分", "JF"}, {"储值", "CZ"}, {"充值", "CZ"}, {"优惠券", "YHQ"}, {"促销", "CX"},
    {"折扣", "ZK"}, {"单价", "DJ"}, {"数量", "SL"}, {"金额", "JE"}, {"税率", "SL"},
    {"税额", "SE"}, {"合计", "HJ"}, {"备注", "BZ"}, {"日期", "RQ"}, {"经手人", "JSR"},
    {"操作员", "CZY"}, {"审核", "SH"}, {"过账", "GZ"}, {"红冲", "HC"}, {"草稿", "CG"},
    {"条码", "TM"}, {"规格", "GG"}, {"型号", "XH"}, {"品牌", "PP"}, {"产地", "CD"},
    {"单位", "DW"}, {"颜色", "YS"}, {"尺码", "CM"}, {"批号", "PH"}, {"序列号", "XLH"},
    {"生产日期", "SCRQ"}, {"有效期", "YXQ"}, {"货位", "HW"}, {"零售价", "LSJ"},
    {"进价", "JJ"}, {"成本", "CB"}, {"毛利", "ML"}, {"库存数量", "KCSL"}, {"可用库存", "KYKC"},
    {"一二三四五六七八九十", "YESSWLQBJS"}, {"百千万亿", "BQWY"}, {"零", "L"},
    {"中华人民共和国", "ZHRMGHG"}, {"你好世界", "NHSJ"}, {"谢谢", "XX"}, {"再见", "ZJ"},
    // polyphones: the first reading of the polyphone table decides
    {"长安", "CA"}, {"长度", "CD"}, {"校长", "XC"}, {"银行", "YH"}, {"行业", "HY"},
    {"自行车", "ZHC"}, {"会议", "HY"}, {"会计", "HJ"}, {"音乐", "YL"}, {"快乐", "KL"},
    {"朝阳", "ZY"}, {"朝代", "ZD"}, {"重要", "ZY"}, {"重庆", "ZQ"}, {"单据", "DJ"},
    {"单于", "DY"}, {"传说", "CS"}, {"传记", "CJ"}, {"仇人", "CR"}, {"仇恨", "CH"},
    {"厦门", "SM"}, {"大厦", "DS"},
    // anything outside U+4E00..U+9FA5 passes unchanged, case kept
    {"abc", "abc"}, {"ABC", "ABC"}, {"Abc中", "AbcZ"}, {"ab c 中", "ab c Z"},
    {"123", "123"}, {"1号仓库", "1HCK"}, {"2024年", "2024N"}, {"A4纸", "A4Z"},
    {"iPhone15手机", "iPhone15SJ"}, {"C-300型", "C-300X"}, {"5W-30机油", "5W-30JY"},
    {"（北京）", "（BJ）"}, {"【特价】", "【TJ】"}, {"北京,上海", "BJ,SH"}, {"¥100元", "¥100Y"},
    {"a_b.c", "a_b.c"}, {"商品 名称", "SP MC"}, {" 前导空格", " QDKG"}, {"结尾空格 ", "JWKG "},
    {"全角　空格", "QJ　KG"}, {"tab\t键", "tab\tJ"}, {"。，、；：？！", "。，、；：？！"},
    {"ＡＢＣ１２３", "ＡＢＣ１２３"}, {"〇", "〇"}, {"々", "々"},
    {"\u9FA5", "Y"}, {"\u4E00", "Y"}, {"\u9FA6", "\u9FA6"}, {"\u4DFF", "\u4DFF"},
    {"\u3400", "\u3400"}, {"\U00020000", "\U00020000"},
    // rare characters with no Mandarin reading carry U
    {"\u5159", "U"}, {"\u5161", "U"},
    // blank texts give nothing
    {"", ""}, {" ", ""}, {"   ", ""}, {"\t", ""},
};

} // namespace

TEST(PinyinInitials, MixedTexts)
{
    // EXPECT and not ASSERT, so one wrong row does not hide the rest; the text is printed to
    // identify it.
    for (const Case& c : kInitialCases) {
        EXPECT_EQ(GetPinYinInitials(QString::fromUtf8(c.text)), QString::fromUtf8(c.initials))
            << c.text;
    }
}

TEST(PinyinInitials, CodeUpperCasesAndDropsSpaces)
{
    const Case cases[] = {
        {"ab c 中", "ABCZ"}, {"商品 名称", "SPMC"}, {"iPhone15手机", "IPHONE15SJ"},
        {" 长安 ", "CA"}, {"   ", ""}, {"", ""}, {"x", "X"}, {"全角　空格", "QJ　KG"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPinYinCode(QString::fromUtf8(c.text)), QString::fromUtf8(c.initials)) << c.text;
}

TEST(PinyinInitials, TellingRowsOfBothTables)
{
    // `polyphone` lists the letters in the order of the readings and `table` is the single letter.
    // They need not agree: 长 has C first in its list but Z in the table, and 朝 has Z first but C
    // in the table.
    const struct {
        const char* ch;
        const char* polyphone;
        char table;
    } rows[] = {
        {"长", "CZ", 'Z'}, {"朝", "ZC", 'C'}, {"重", "ZC", 'Z'}, {"行", "HX", 'H'},
        {"会", "HK", 'H'}, {"乐", "LY", 'L'}, {"单", "DCS", 'D'}, {"传", "CZ", 'C'},
        {"仇", "CQ", 'C'}, {"啊", "A", 'A'}, {"熬", "A", 'A'}, {"呕", "O", 'O'},
        {"沤", "O", 'O'}, {"呃", "E", 'E'}, {"诶", "E", 'E'},
    };
    for (const auto& r : rows) {
        // One UTF-16 unit is enough, as these characters all lie in the basic plane.
        const QChar ch = QString::fromUtf8(r.ch).at(0);
        EXPECT_EQ(PinYinPolyphoneLetters(ch), QLatin1String(r.polyphone)) << r.ch;
        EXPECT_EQ(PinYinTableLetter(ch), QLatin1Char(r.table)) << r.ch;
    }
    // A character with one reading has no entry in the polyphone list, so callers must fall back
    // to the table letter. Outside the block both lookups come back empty.
    EXPECT_TRUE(PinYinPolyphoneLetters(QChar(u'中')).isEmpty());
    EXPECT_TRUE(PinYinPolyphoneLetters(QChar(u'a')).isEmpty());
    EXPECT_TRUE(PinYinTableLetter(QChar(u'a')).isNull());
}

// A regenerated table that loses rows, repeats letters or leaves the letter range shows here.
TEST(PinyinInitials, TablesCoverTheWholeBlock)
{
    int polyphones = 0;
    int single = 0;
    int unknown = 0;
    for (char16_t u = 0x4E00; u <= 0x9FA5; ++u) {
        const QChar letter = PinYinTableLetter(QChar(u));
        // This one is an ASSERT: a gap in the table would shift or blank what follows, and
        // thousands of further failures would say nothing new.
        ASSERT_TRUE(letter >= u'A' && letter <= u'Z') << int(u);
        EXPECT_NE(letter, QChar(u'I')) << int(u);
        EXPECT_NE(letter, QChar(u'V')) << int(u);
        unknown += letter == u'U';
        const QString letters = PinYinPolyphoneLetters(QChar(u));
        if (letters.isEmpty())
            continue;
        ++polyphones;
        single += letters.size() == 1;
        EXPECT_LE(letters.size(), 3) << int(u);
        // A set drops repeats, so equal sizes prove that the letters differ. A repeated letter
        // would make GetPinYinVariants produce the same line twice.
        EXPECT_EQ(QSet<QChar>(letters.begin(), letters.end()).size(), letters.size()) << int(u);
        for (QChar l : letters)
            EXPECT_TRUE(l >= u'A' && l <= u'Z') << int(u);
    }
    // Exact counts, so a row lost or gained in the table is noticed; an intended change of the
    // table has to change these numbers too.
    EXPECT_EQ(polyphones, 375);
    EXPECT_EQ(single, 11);
    EXPECT_GT(unknown, 0);
    EXPECT_LT(unknown, 20);
}

// The first line takes the table letters. Then, from left to right, each further letter of a
// polyphone is put into the working line and that line is added. For 单行 this gives DH, then CH and
// SH for 单, then SX for 行, because S is still in place. The number of lines thus grows by
// addition, not by multiplying the readings.
TEST(PinyinVariants, LinesPerReading)
{
    const Case cases[] = {
        // the working line keeps earlier variants' letters: ZX never appears
        {"长行", "ZH\r\nCH\r\nCX\r\n"},
        {"长安", "ZA\r\nCA\r\n"},
        {"中国", "ZG\r\n"},
        {"ab 中1", "ab Z1\r\n"},
        {"单", "D\r\nC\r\nS\r\n"},
        {"单行", "DH\r\nCH\r\nSH\r\nSX\r\n"},
        {"银行", "YH\r\nYX\r\n"},
        {"啊", "A\r\n"},
        {"重会", "ZH\r\nCH\r\nCK\r\n"},
        {"朝阳", "CY\r\nZY\r\n"},
        {"乐乐", "LL\r\nYL\r\nYY\r\n"},
        {"厦门", "SM\r\nXM\r\n"}, // the filter still finds the city by XM
        {"", ""},
        {"  ", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetPinYinVariants(QString::fromUtf8(c.text)), QString::fromUtf8(c.initials))
            << c.text;
    }
}

TEST(PinyinVariants, FirstLineUsesTheInitialsTableNotTheFirstReading)
{
    const QString text = QStringLiteral("长安");
    // Initials take the first reading of 长, which is C, while the variants begin with its table
    // letter Z. A filter that looks only at the first variant line would miss the initials.
    EXPECT_TRUE(GetPinYinInitials(text).startsWith(u'C'));
    EXPECT_TRUE(GetPinYinVariants(text).startsWith(u'Z'));
    // every line is as long as the text, so a filter can compare them position by position
    const QStringList lines = GetPinYinVariants(QStringLiteral("长行单会x")).split(
        QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One base line, then the extra readings: one for 长, one for 行, two for 单, one for 会 and none
    // for x, six in all. The empty piece after the last line end is skipped by the split.
    EXPECT_EQ(lines.size(), 1 + 1 + 1 + 2 + 1);
    for (const QString& line : lines)
        EXPECT_EQ(line.size(), 5) << line.toStdString();
}
