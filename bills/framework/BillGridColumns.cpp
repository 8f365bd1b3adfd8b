/*
 * Works out how each column of a bill grid stands for a given bill type, grid mode and settings:
 * caption, read-only, taken out as a system column, shown, editor and kind of data. The rules run
 * over fixed logical column numbers, and a later rule overrides an earlier one, so their order
 * matters. At the end the flags move to design indexes, which make room for colour/size columns
 * after column 15. The number of those columns and of a form's own columns is shared by the whole
 * program, so SetBillGridColumnLayout and then SetBillExtraColumnCount must run before
 * ComputeBillGridColumns.
 */
#include "bills/framework/BillGridColumns.h"

#include "bills/framework/BillTypeFamilies.h"
#include "core/login/AppInfo.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/BillTypes.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace ycb::bills {

namespace {

// Both counts outlive a single grid, and BillColumn depends on the first. A design index worked
// out under one layout is wrong after the layout changes, so it should not be kept.
int g_colorSizeCount = 0;
int g_extraColumnCount = 0;

// Both ends belong to the span, so {14, 14} is a single column or type and {20, 34} covers
// fifteen.
struct Span {
    int from;
    int to;
};

bool inSpans(int t, std::initializer_list<Span> spans)
{
    return std::any_of(spans.begin(), spans.end(),
                       [t](const Span& s) { return t >= s.from && t <= s.to; });
}

// Flags by logical column while the rules run; mapped to design indexes at the end.
struct Logical {
    std::array<char, kBillLogicalColumns> readOnly{}, system{}, shown{}, fixed{};
    std::array<QString, kBillLogicalColumns> caption;

    // Writes without a bounds check, so spans must stay below kBillLogicalColumns. Passing false
    // clears flags set by earlier rules, which the type rules rely on.
    void set(std::array<char, kBillLogicalColumns>& a, std::initializer_list<Span> cols, bool on)
    {
        for (const Span& s : cols)
            for (int k = s.from; k <= s.to; ++k)
                a[size_t(k)] = on;
    }
    void ro(std::initializer_list<Span> cols, bool on = true) { set(readOnly, cols, on); }
    void sys(std::initializer_list<Span> cols, bool on = true) { set(system, cols, on); }
    void show(std::initializer_list<Span> cols, bool on = true) { set(shown, cols, on); }
    void fix(std::initializer_list<Span> cols, bool on = true) { set(fixed, cols, on); }
};

// The system columns a bill type sets and takes out (false: the type has no column scheme).
bool applyTypeSystemColumns(Logical& c, int t, const BillGridSettings& s)
{
    // Works on top of the starting state in ComputeBillGridColumns, where 3 to 5 and 46 to 47 are
    // system columns; the false spans bring some of them back. The first matching branch wins.
    // Type 112, for example, takes out 14 and 29 and brings back 3, 4 and 47, and with industry QX
    // also 46.
    const bool repair = s.industry == QLatin1String("QX");
    if (t == 221 || t == 300) {
        c.sys({{14, 14}, {20, 34}});
        c.sys({{4, 4}}, false);
    } else if (t >= 105 && t <= 107) {
        c.sys({{3, 3}, {14, 14}, {29, 34}});
        c.sys({{4, 4}}, false);
    } else if (inSpans(t, {{111, 111}, {114, 114}, {220, 220}, {241, 242}, {249, 250}})) {
        c.sys({{14, 14}, {30, 30}});
        c.sys({{3, 4}}, false);
    } else if (inSpans(t, {{112, 112}, {115, 115}, {121, 122}, {224, 224}, {226, 226},
                           {245, 245}, {253, 253}})) {
        c.sys({{14, 14}, {29, 29}});
        c.sys({{3, 4}, {47, 47}}, false);
        if (repair && (t == 112 || t == 122))
            c.sys({{46, 46}}, false);
    } else if (t == 119 || t == 120) {
        c.sys({{14, 14}, {29, 29}});
        c.sys({{3, 4}, {47, 47}}, false);
    } else if (inSpans(t, {{113, 113}, {116, 116}, {225, 225}, {227, 227}})) {
        c.sys({{14, 14}, {29, 34}});
        c.sys({{3, 4}, {47, 47}}, false);
        if (repair && t == 113)
            c.sys({{46, 46}}, false);
    } else if (t == 117 || t == 118) {
        c.sys({{14, 14}, {16, 16}, {18, 19}, {25, 34}, {37, 38}, {58, 58}, {60, 61}});
        c.sys({{35, 36}}, false);
    } else if (t == 166) {
        c.sys({{14, 14}});
        c.sys({{4, 4}, {47, 47}}, false);
    } else if (t == 163) {
        c.sys({{14, 14}, {29, 29}});
        c.sys({{4, 4}, {47, 47}}, false);
    } else if (t == 137 || t == 223) {
        // Both position columns come back here, not just column 4, since these types name an
        // outgoing and an incoming position; the captions are set further on.
        c.sys({{14, 14}, {25, 34}});
        c.sys({{3, 5}}, false);
    } else if (inSpans(t, {{139, 140}, {231, 232}})) {
        c.sys({{14, 14}, {20, 34}});
    } else if (t == 162 || t == 165) {
        c.sys({{14, 14}, {20, 34}});
        c.sys({{4, 4}}, false);
    } else if (inSpans(t, {{136, 136}, {141, 142}, {222, 222}})) {
        c.sys({{14, 14}, {22, 34}});
        c.sys({{3, 5}}, false);
    } else if (inSpans(t, {{131, 134}, {144, 149}, {161, 161}, {164, 164}, {167, 170},
                           {243, 244}, {247, 248}, {251, 252}})) {
        c.sys({{14, 14}, {22, 34}});
        c.sys({{4, 4}}, false);
    } else if (t == 143) {
        c.sys({{14, 14}, {20, 34}});
        c.sys({{4, 5}}, false);
    } else if (t == 195) {
        c.sys({{14, 14}, {22, 34}});
        c.sys({{4, 4}}, false);
        // The one branch that also changes read-only flags. Column 11 shows the old shelf life and
        // is locked, while the new batch data in 12, 13 and 51 to 55 is freed again, which works
        // because this runs after the read-only rules.
        c.ro({{11, 11}});
        c.ro({{12, 13}, {51, 55}}, false);
    } else if (inSpans(t, {{151, 151}, {153, 153}, {155, 155}, {157, 157}})) {
        c.sys({{14, 14}, {29, 34}});
        c.sys({{3, 4}}, false);
    } else if (t == 152 || t == 156) {
        c.sys({{14, 14}, {29, 34}});
        c.sys({{3, 4}, {47, 47}}, false);
    } else if (inSpans(t, {{138, 138}, {154, 154}, {158, 158}, {135, 135}, {150, 150}})) {
        c.sys({{14, 14}, {22, 34}});
        c.sys(t == 135 || t == 150 ? std::initializer_list<Span>{{3, 4}}
                                   : std::initializer_list<Span>{{4, 4}},
              false);
    } else {
        // A type in none of the branches has no scheme; ComputeBillGridColumns then returns early
        // with the basic flags only.
        return false;
    }
    return true;
}

void applyTypeReadOnly(Logical& c, int t, const BillGridSettings& s)
{
    // Adds to the general defaults set just before. For the first group, right 411 opens the price
    // and amount columns with and without tax, and right 412 the discount columns.
    if (inSpans(t, {{107, 107}, {114, 115}, {121, 121}, {220, 220}, {226, 226}, {241, 242},
                    {249, 250}})) {
        if (!s.has(411, 1))
            c.ro({{20, 21}, {27, 28}});
        if (!s.has(412, 1))
            c.ro({{22, 24}});
    } else if (inSpans(t, {{131, 134}, {136, 136}, {141, 143}, {145, 149}, {161, 161},
                           {164, 164}, {167, 170}, {195, 195}, {222, 222}, {243, 244},
                           {247, 248}, {251, 252}})) {
        c.ro({{20, 21}});
    } else if (t == 135) {
        // A bill of type 135 has two grids, told apart by the tag. The false passed for the first
        // grid matters: it clears the batch lock the general defaults may have set.
        const bool second = s.gridTag == 11;
        c.ro({{12, 13}, {51, 55}}, second);
        c.ro({{20, 20}}, second);
        if (second)
            c.ro({{21, 21}});
    } else if (t == 119) {
        // Types 119 and 120 mirror each other: with tag 11 the batch columns are locked for 119
        // and open for 120.
        c.ro({{12, 13}, {51, 55}}, s.gridTag == 11);
    } else if (t == 120) {
        c.ro({{12, 13}, {51, 55}}, s.gridTag != 11);
    } else if (t == 117 || t == 118) {
        c.ro({{21, 21}, {26, 26}});
        if (!s.opt(106))
            c.ro({{20, 20}});
        // The option that frees the discount column carries the column's design index.
        if (!s.opt(22 + ColorSizeColumnCount()))
            c.ro({{22, 22}});
    }
}

// Serves columns 39 to 42 only; the offset is not checked, so another k would read outside the
// four captions.
QString figureCaption(int k, int figureMode)
{
    static const char16_t* const two[] = {u"毛重", u"皮重", u"扣率％", u"扣重"};
    static const char16_t* const three[] = {u"材料数量", u"损耗I", u"损耗II", u"颜色\u3000"};
    static const char16_t* const sizes[] = {u"长度", u"宽度", u"高度", u"份数"};
    static const char16_t* const other[] = {u"长度", u"宽度", u"高度", u"颜色\u3000"};
    const int i = k - 39;
    switch (figureMode) {
    case 2: return QString::fromUtf16(two[i]);
    case 3: return QString::fromUtf16(three[i]);
    case 4: case 5: case 6: return QString::fromUtf16(sizes[i]);
    default: return QString::fromUtf16(other[i]);
    }
}

} // namespace

int ColorSizeColumnCount() { return g_colorSizeCount; }

// With five colour/size columns, 15 stays 15, 16 becomes 21 and 21 becomes 26; the indexes 16 to
// 20 between belong to the colour/size columns.
int BillColumn(int k) { return k <= 15 ? k : k + g_colorSizeCount; }

int BillColumnCount() { return kBillLogicalColumns + g_colorSizeCount + g_extraColumnCount; }

int BillExtraColumnCount() { return g_extraColumnCount; }

// Holds until the next SetBillGridColumnLayout, which resets it to 0, so it has to be called after
// that one.
void SetBillExtraColumnCount(int count) { g_extraColumnCount = std::max(0, count); }

// A count of -1 means derive it from the mode: with maxSizesOrColours 8, modes 2 and 3 get 8
// columns and other modes none. Any other count applies whatever the mode, and values below 0
// become 0.
void SetBillGridColumnLayout(int gridMode, int count, int maxSizesOrColours)
{
    g_extraColumnCount = 0;
    if (count != -1)
        g_colorSizeCount = std::max(0, count);
    else
        g_colorSizeCount = (gridMode == 2 || gridMode == 3) ? std::max(0, maxSizesOrColours) : 0;
}

QString BillColumnDefaultCaption(int k, const BillGridSettings& s, int gridMode)
{
    // The position in this table is the logical column number, so an entry cannot be inserted in
    // the middle. Each nullptr marks a caption that depends on settings or mode and needs its own
    // case in the switch below.
    static const char16_t* const plain[kBillLogicalColumns] = {
        u"序号", u"商品编号", u"商品名称", u"仓库全名", nullptr, nullptr, u"条码", u"规格",
        u"型号", u"品牌", u"产地", u"单位", u"生产日期", u"批号", nullptr, nullptr,
        u"辅助数量", u"数量", u"关系", u"参考数量", u"单价", u"金额", u"折扣", u"折后单价",
        u"折后金额", u"税率", u"税额", u"含税单价", u"含税金额", u"到货数量", u"票据金额",
        u"开票数量", u"开票单价", u"开票金额", u"开票差额", u"零售价", u"零售金额",
        u"成本单价\u3000", u"成本金额\u3000", nullptr, nullptr, nullptr, nullptr, u"自定义1",
        u"自定义2", u"备注", u"合格证", u"状态", u"库存数量", u"虚拟库存", u"保质天数",
        nullptr, nullptr, nullptr, u"抽样日期", u"签发日期", u"剩余次数", u"基本数量",
        u"辅助单位", nullptr, u"优惠卷码", u"优惠卷金额"};
    // A form's own columns lie beyond the table and get an empty caption here.
    if (k < 0 || k >= kBillLogicalColumns)
        return {};
    switch (k) {
    case 4: return s.posName + QStringLiteral("名称");
    case 5: return QStringLiteral("入库") + s.posName;
    case 14: return gridMode == 4 ? QStringLiteral("颜色") : QStringLiteral("到货日期");
    case 15:
        switch (gridMode) {
        case 2: return QStringLiteral("颜色");
        case 3: case 4: return QStringLiteral("尺码");
        default: return QStringLiteral("颜色&尺码");
        }
    case 39: case 40: case 41: case 42: return figureCaption(k, s.figureMode);
    case 51: return s.shelfLifeWord;
    case 52: return s.batchWord1;
    case 53: return s.batchWord2;
    case 59: return s.serialWord;
    default: return QString::fromUtf16(plain[k]);
    }
}

BillGridColumnSet ComputeBillGridColumns(int t, int gridMode, const BillGridSettings& s)
{
    Logical c;
    const bool fz = s.industry == QLatin1String("FZ");
    const bool fzmy = fz || s.industry == QLatin1String("MY");
    // In these modes one of colour and size runs across as separate quantity columns while column
    // 15 holds the other: the colour in mode 2, the size in mode 3.
    const bool colourSizeAcross = gridMode == 2 || gridMode == 3;

    // Read-only defaults; lines taken from stock keep the stock's batch.
    c.ro({{6, 10}, {26, 26}, {29, 29}, {34, 38}, {47, 50}, {56, 59}});
    c.ro({{16, 16}}, !s.opt(157));
    c.ro({{12, 13}, {51, 55}}, IsBillTypeInGroup(t, 1, s.opt(55)));
    // Has to follow the batch line above, which may lock column 51 along with the others; the type
    // rules below can still lock it again.
    if (s.opt(151))
        c.ro({{51, 51}}, false);
    applyTypeReadOnly(c, t, s);
    if (s.posSimpleMode == 0)
        c.ro({{4, 5}});

    // The starting state must be set before applyTypeSystemColumns, which clears part of it for
    // the types that use these columns.
    c.sys({{3, 5}, {46, 47}});
    BillGridColumnSet out;
    out.gridMode = gridMode;
    const bool known = applyTypeSystemColumns(c, t, s);

    if (known) {
        // Every type scheme takes out column 14, so mode 4 has to bring it back here to hold the
        // colour beside the size in 15. Modes other than 1 to 4 leave both as they are.
        if (gridMode == 1)
            c.sys({{15, 15}});
        else if (colourSizeAcross)
            c.sys({{15, 15}}, false);
        else if (gridMode == 4)
            c.sys({{14, 15}}, false);

        // From here on an option or setting that is off takes its columns out even if the type
        // brought them back, so these tests must follow the type rules.
        if (!s.opt(10))
            c.sys({{3, 3}});
        if (!s.usePos)
            c.sys({{4, 5}});
        else if (IsBuyBillType(t) && s.posMode == 1 &&
                 (s.posSimpleMode == 1 || s.posSimpleMode == 2))
            c.sys({{4, 5}});
        if (!s.opt(24))
            c.sys({{18, 19}});
        // Type 143 needs both position columns regardless, so this undoes the position tests above
        // and has to stay after them.
        if (t == 143)
            c.sys({{4, 5}}, false);
        if (!s.opt(11))
            c.sys({{22, 24}});
        if (!s.opt(12))
            c.sys({{25, 28}});
        // One of the two groups is always out: either the single amount in 30 or the four invoice
        // columns 31 to 34.
        if (s.opt(145))
            c.sys({{30, 30}});
        else
            c.sys({{31, 34}});
        if (!s.opt(152) || t == 117 || t == 118)
            c.sys({{39, 44}});
        if (!s.opt(31))
            c.sys({{57, 57}});
        if (fz)
            c.sys({{12, 13}, {48, 55}, {57, 59}});

        c.fix({{0, 2}});
        if (!c.system[17])
            c.fix({{17, 17}});
        // The price is fixed only when the amount is in use too, whereas the amount needs no price
        // column.
        if (!c.system[20] && !c.system[21])
            c.fix({{20, 20}});
        if (!c.system[21])
            c.fix({{21, 21}});

        for (int k = 0; k < kBillLogicalColumns; ++k)
            c.caption[size_t(k)] = BillColumnDefaultCaption(k, s, gridMode);
        if (t == 143) {
            c.caption[4] = QStringLiteral("出库货位");
            c.caption[5] = QStringLiteral("入库货位");
            c.fix({{4, 5}});
        } else if (t == 195) {
            const QString life = s.shelfLifeWord;
            const char16_t* const words[] = {u"旧生产日期", u"旧批号"};
            // This type puts old batch data where brand, origin and unit normally stand, so 9 to
            // 11 carry the old values and 12, 13 and 51 to 55 the new ones. They must follow the
            // default captions, which would overwrite them.
            c.caption[9] = QString::fromUtf16(words[0]);
            c.caption[10] = QString::fromUtf16(words[1]);
            c.caption[11] = QStringLiteral("旧") + life;
            c.caption[12] = QStringLiteral("新生产日期");
            c.caption[13] = QStringLiteral("新批号");
            c.caption[51] = QStringLiteral("新") + life;
            c.caption[52] = QStringLiteral("新") + s.batchWord1;
            c.caption[53] = QStringLiteral("新") + s.batchWord2;
            c.caption[54] = QStringLiteral("新抽样日期");
            c.caption[55] = QStringLiteral("新签发日期");
            c.fix({{9, 13}, {51, 55}});
        } else if (s.usePos && (t == 136 || t == 137 || t == 222 || t == 223)) {
            c.caption[4] = QStringLiteral("出库") + s.posName;
            c.caption[5] = QStringLiteral("入库") + s.posName;
        }

        // A missing right only adds locks, and it comes after the type rules so that none of them
        // can lift it.
        if (!s.has(594, 1))
            c.ro({{16, 17}, {19, 19}, {31, 31}});
        if (s.figureMode == 2 && !s.has(593, 1))
            c.ro({{39, 42}});

        // Only the starting choice of visible columns, kept apart from the system and fixed flags:
        // a column can be marked shown here and still be a system column.
        c.show({{0, 2}, {7, 7}, {17, 17}, {20, 21}, {29, 29}, {45, 45}});
        if (colourSizeAcross)
            c.show({{15, 15}});
        if (gridMode == 4)
            c.show({{14, 15}});
        if (s.opt(10))
            c.show({{3, 3}});
        if (s.opt(29))
            c.show({{11, 11}});
        if (s.usePos && !(IsBuyBillType(t) && s.posMode == 1))
            c.show({{4, 5}});
        if (s.opt(24))
            c.show({{18, 19}});
        if (s.opt(11))
            c.show({{22, 24}});
        if (s.opt(12))
            c.show({{25, 28}});
        if (s.opt(145))
            c.show({{31, 34}});
        if (s.opt(152))
            c.show({{39, 44}});
        if (s.opt(31))
            c.show({{57, 57}});
        // These types start with price and amount hidden, and the fixed flag is cleared with it,
        // since it was set above for columns in use.
        if (inSpans(t, {{141, 142}, {243, 244}, {251, 252}})) {
            c.show({{20, 21}}, false);
            c.fix({{20, 21}}, false);
        }
        if (s.industry == QLatin1String("YY") || s.industry == QLatin1String("YX") ||
            s.industry == QLatin1String("SP") || s.industry == QLatin1String("NZ"))
            c.show({{12, 13}, {51, 55}});
        if (fzmy && colourSizeAcross)
            c.fix({{15, 15}});
        if (fzmy && gridMode == 4)
            c.fix({{14, 15}});
        // Runs after all the show rules so that none of their choices remain; the fixed flags
        // stay, and the result carries keepVisibility for its user.
        if (s.keepVisibility)
            c.shown.fill(0);
    }

    // Onto design indexes: the N colour/size columns sit after column 15.
    const int count = BillColumnCount();
    const int n = ColorSizeColumnCount();
    out.known = known;
    out.keepVisibility = s.keepVisibility;
    out.captions.assign(size_t(count), QString());
    out.readOnly.assign(size_t(count), 0);
    out.system.assign(size_t(count), 0);
    out.shown.assign(size_t(count), 0);
    out.fixedVisible.assign(size_t(count), 0);
    out.editor.assign(size_t(count), BillColumnEditor::None);
    out.data.assign(size_t(count), BillColumnData::Text);
    // Logical columns fill all slots but the colour/size ones and the form's own, which keep the
    // empty values assigned above until the next two loops.
    for (int k = 0; k < kBillLogicalColumns; ++k) {
        const size_t d = size_t(BillColumn(k));
        out.captions[d] = c.caption[size_t(k)];
        out.readOnly[d] = c.readOnly[size_t(k)];
        out.system[d] = c.system[size_t(k)];
        out.shown[d] = c.shown[size_t(k)];
        out.fixedVisible[d] = c.fixed[size_t(k)];
    }
    // A form's own columns belong to no bill type until the form's hook says otherwise.
    for (int k = kBillLogicalColumns; k < kBillLogicalColumns + g_extraColumnCount; ++k)
        out.system[size_t(BillColumn(k))] = 1;
    // The slots are design indexes already, so BillColumn is not applied. With three columns they
    // are 16, 17 and 18. They hold quantities for every type, but are fixed only in modes 2 and 3
    // of a known type.
    for (int i = 0; i < n; ++i) {
        const size_t d = size_t(16 + i);
        out.data[d] = BillColumnData::Quantity;
        if (known && colourSizeAcross) {
            out.fixedVisible[d] = 1;
            if (fzmy && !s.keepVisibility)
                out.shown[d] = 1;
        }
    }
    // An unknown type gets its read-only and system flags but no captions, no editors and no
    // number kinds beyond the colour/size quantities.
    if (!known)
        return out;

    // Both helpers take logical numbers and translate them, so the lists below stay valid for any
    // number of colour/size columns.
    auto data = [&](int k, BillColumnData v) { out.data[size_t(BillColumn(k))] = v; };
    auto editor = [&](int k, BillColumnEditor v) { out.editor[size_t(BillColumn(k))] = v; };
    data(0, BillColumnData::OrderNo);
    for (int k : {17, 18, 19, 29, 31, 57})
        data(k, BillColumnData::Quantity);
    for (int k : {20, 23, 27, 35, 37, 32, 39, 40, 41})
        data(k, BillColumnData::Price);
    for (int k : {21, 24, 26, 28, 30, 33, 36, 38, 34})
        data(k, BillColumnData::Amount);
    data(22, BillColumnData::Discount);
    data(25, BillColumnData::TaxRate);
    for (int k : {1, 2, 3, 4, 5, 15, 11, 20})
        editor(k, BillColumnEditor::Button);
    // Column 14 holds a colour to be picked in mode 4 and a date otherwise, matching its caption.
    editor(14, gridMode == 4 ? BillColumnEditor::Button : BillColumnEditor::Date);
    for (int k : {12, 51, 54, 55})
        editor(k, BillColumnEditor::Date);
    // Replaces the plain date editor just given to column 51, so it must come after that loop.
    if (s.opt(167))
        editor(51, BillColumnEditor::DateMonth);
    editor(46, BillColumnEditor::CheckBox);
    editor(43, BillColumnEditor::Combo);
    editor(44, BillColumnEditor::Combo);
    return out;
}

BillGridSettings BillGridSettings::FromSession()
{
    BillGridSettings s;
    // Options and rights are kept as functions and asked while the rules run, whereas the other
    // values are copied now. The grid tag and keepVisibility are not set here and keep their
    // defaults until the caller changes them.
    s.option = [](int n) { return SysOption(n); };
    s.right = [](int function, int kind) { return CheckRight(function, kind, false); };
    const TSessionSettings& ss = SessionSettings();
    s.posSimpleMode = ss.PosSimpleMode;
    s.posMode = ss.PosMode;
    s.figureMode = ss.BillFigureMode;
    // An empty name in the session leaves the default position word in place, so captions built
    // from it still have their noun.
    if (!ss.PosName.isEmpty())
        s.posName = ss.PosName;
    // Only the exact text True switches positions on; a missing parameter or another spelling
    // counts as off.
    s.usePos = GetSysParam(QStringLiteral("UsePos"), QString()) == QLatin1String("True");
    s.industry = AppInfo().IndustryCode;
    return s;
}

} // namespace ycb::bills
