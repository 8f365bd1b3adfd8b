/*
 * Runs a modal pick list over the master data and hands the chosen records back to the caller.
 * SelectBasic copies the caller's context into a dialog; RunSelectDialog first tries to settle the
 * typed text without a window, and otherwise lists records to choose from. A one-character kind
 * selects the captions, filters, columns and remembered slot from a table. Listings land in
 * BasicDataSet, and FillSelectGrid copies them to the visible grid and to a parallel link grid
 * whose ids and record numbers lead a row back to its record. A new listing therefore has to be
 * followed by a refill before a row is used.
 */
#include "masterdata/select/uSelectBasic.h"

#include "masterdata/PartnerAdvance.h"
#include "masterdata/SelectHooks.h"

#include "masterdata/select/SelectCalls.h"
#include "masterdata/select/SelectRules.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/BaseQueryForm.h"
#include "forms/EditInputBox.h"
#include "forms/LookSettings.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/CoreCalls.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/login/ResultCode.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/Pinyin.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "masterdata/MasterCalls.h"
#include "masterdata/RecordEdit.h"
#include "masterdata/colorsize/uBillColorSizeInput.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "wire/Packet.h"

#include <QAction>
#include <QHash>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <QTimer>

using ycb::TBaseArray;
using ycb::TBaseRecord;

namespace {

// The id of the top class. It replaces an empty root or class id, stands as the SelfID of an "all"
// choice, and as a user id it gets past the record rights test in HasBasicInfoRights.
const QString kRoot = QStringLiteral("00000");
const QString kPickerProvider = QStringLiteral("BasicProvider");
// The grid never has fewer rows than this, so a short list is followed by blank rows. Code that
// walks the rows must ask the link grid for an id to tell a record from a blank.
constexpr int kMinRows = 28;
// The rows a listing's column widths are measured on: a long search is not read whole for them.
constexpr int kFitRows = 200;

// Link grid columns.
enum { lRecNo = 0, lSelfID = 1, lParentID = 2, lNodeIndex = 3, lService = 5, lBarcode = 6, lIndexID = 7, lCombo = 9 };

// What differs from kind to kind. A new kind needs a row here before it can list anything: without
// one Inidata leaves TableName empty and LoadFirstList returns at once.
struct KindSetup {
    char kind;
    // Index into wareRember(), so it must stay below 26. Kinds with the same slot share one
    // remembered position, as 'B' and 'F' do with slot 5.
    int slot;
    const char* table;
    const char* caption;
    const char* codeCaption;
    const char* nameCaption;
    QStringList filters; // beyond the three every kind has
    // Null leaves the button text to other code: Inidata chooses the one for 'P' from the flags,
    // and kinds without an entry keep the text set in the constructor.
    const char* allCaption;
};

// Built on the first call and kept for the program run, so the pointers setupOf returns into the
// list stay valid.
const QList<KindSetup>& kindSetups()
{
    static const QList<KindSetup> list{
        {'1', 21, "AAAAACB", "颜色组选择框", "颜色组编号", "颜色组全名", {}, "全部颜色组"},
        {'2', 22, "AAAAAEB", "尺码组选择框", "尺码组编号", "尺码组全名", {}, "全部尺码组"},
        {'3', 23, "AAAAAFN", "基本单位选择框", "单位编号", "单位名称", {}, "全部单位"},
        {'4', 12, "AAAACDX", "车间选择框", "车间编号", "车间名称", {}, "全部车间"},
        {'7', 24, "AAAACIK", "充值方案选择框", "方案编号", "方案名称", {}, "全部方案"},
        {'A', 15, "AAAAAAC", "请选择科目", "科目编号", "科目全名", {}, "全部科目"},
        {'B', 5, "AAAAABY", "往来单位选择框", "单位编号", "单位全名", {"电话过滤", "联系人过滤"}, "全部单位"},
        {'C', 3, "AAAAACG", "分类客户选择框", "单位编号", "单位全名", {"电话过滤", "联系人过滤"}, "全部单位"},
        {'D', 11, "AAAAABS", "部门选择框", "部门编号", "部门名称", {}, "全部部门"},
        {'E', 6, "AAAAADG", "职员选择框", "职员编号", "职员全名", {"电话过滤"}, "全部职员"},
        {'F', 5, "AAAAACL", "运输单位选择框", "单位编号", "单位全名", {"电话过滤", "联系人过滤"}, "全部单位"},
        {'G', 18, "AAAAACD", "分公司选择框", "分公司编号", "分公司全名", {}, nullptr},
        {'I', 17, "BillType", "请选择单据类型", "单据类型", "", {}, nullptr},
        {'K', 13, "AAAAAEO", "仓库选择框", "仓库编号", "仓库全名", {}, "全部仓库"},
        {'L', 19, "AAAAACC", "颜色选择框", "颜色条码", "颜色全名", {}, "全部颜色"},
        // Positions are captioned with the account set's own word for them (PosName).
        {'O', 14, "AAAAADI", "选择框", "编号", "全名", {}, "全部"},
        {'P', 0, "AAAAAFT", "库存商品选择框", "商品编号", "商品名称", {"简名过滤", "规格过滤", "型号过滤", "产地过滤"}, nullptr},
        {'Q', 2, "AAAAAEW", "商品序列号选择框", "商品编号", "商品名称", {"条码过滤", "序列号过滤", "备注过滤"}, "全部商品"},
        {'R', 8, "AAAAADR", "服务区域选择框", "区域编号", "区域名称", {}, "全部地区"},
        {'S', 20, "AAAAAEC", "尺码选择框", "尺码条码", "尺码全名", {}, "全部尺码"},
        {'T', 10, "AAAAADM", "代收代付选择框", "代收代付编号", "代收代付名称", {}, "全部类型"},
        {'U', 9, "AAAAAFF", "摘要选择框", "摘要编号", "摘要名称", {}, "全部摘要"},
        {'W', 16, "AAAAAGE", "请选择澄鉴账科目", "科目编号", "科目全名", {}, "全部科目"},
        {'Z', 7, "AAAAAAJ", "地区选择框", "地区编号", "地区名称", {}, "全部地区"},
    };
    return list;
}

// Returns null for a kind that has no row, such as 'M'; callers have to test the result before
// they read captions from it.
const KindSetup* setupOf(QChar kind)
{
    for (const KindSetup& k : kindSetups())
        if (QLatin1Char(k.kind) == kind)
            return &k;
    return nullptr;
}

// A column the dataset lacks reads as empty text, which lets fillRecord serve listings with
// different sets of columns.
QString str(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QLatin1String(name));
    return f ? f->AsString() : QString();
}
// Reads through a floating value and cuts the fraction off: 2.9 gives 2. A missing column gives 0,
// so zero does not prove that the server sent the field.
int num(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QLatin1String(name));
    return f ? int(f->AsFloat()) : 0;
}
double real(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QLatin1String(name));
    return f ? f->AsFloat() : 0.0;
}

// How cellText renders a further column. cfReceivable and cfPrepaid are differences of two fields,
// and cfPrepaid also makes FillSelectGrid fetch the till advances.
enum ColumnFormat { cfText, cfQuantity, cfAmount, cfReceivable, cfPrepaid, cfDate };

struct ColumnSpec {
    QString caption;
    QString field;
    int format = cfText;
};

// The account set's own word for a position, with a fixed word when the parameter is blank, so
// captions built from it never lose their noun.
QString posName()
{
    const QString word = GetSysParam(QStringLiteral("PosName"), QString()).trimmed();
    return word.isEmpty() ? QStringLiteral("货位") : word;
}

// The columns after code and name, by kind and the switches the dialog read for it.
QList<ColumnSpec> furtherColumns(const TfrmSelectBasic& d)
{
    // Entry i of the result becomes grid column 4 + i. SetupColumns and maskColumns address some
    // of these columns by fixed number, so moving or inserting an entry means changing those
    // numbers too. In the stock list ReferQuantity is entry 2 and thus column 6, the one
    // SetupColumns hides when option 24 is off.
    const QChar k = d.Kind;
    auto spec = [](const char* caption, const char* field, int format = cfText) {
        return ColumnSpec{QString::fromUtf8(caption), QLatin1String(field), format};
    };
    if (k == QLatin1Char('P')) {
        if (!d.ShowStock) {
            if (d.CompactColumns)
                return {spec("规格", "Standard"), spec("型号", "WareType"), spec("品牌", "BrandName")};
            return {spec("基本单位", "UnitName"), spec("规格", "Standard"), spec("型号", "WareType"),
                    spec("品牌", "BrandName"), spec("产地", "ProducingArea")};
        }
        // Decides what columns 9 and 10 hold: preset selling prices with option 148, purchase
        // prices without it. maskColumns tests the same option before it covers columns 7 to 10,
        // so the two places belong together.
        const bool presets = SysOption(148);
        QList<ColumnSpec> c{{StockColumnCaption(d.FilterMode), QStringLiteral("Quantity"), cfQuantity},
                            spec("辅助数量", "UnitQuantity"),
                            spec("参考库存余量", "ReferQuantity", cfQuantity),
                            spec("预设售价", "prepPrice1"),
                            spec("零售价", "PriceRetail"),
                            presets ? spec("预设售价2", "prepPrice2") : spec("最近进价", "IntoPrice"),
                            presets ? spec("预设售价3", "prepPrice3") : spec("标准进价", "StandardPrice"),
                            spec("进项税率", "ComeTaxRate"),
                            spec("销项税率", "OutTaxRate"),
                            spec("基本单位", "UnitName"),
                            spec("规格", "Standard"),
                            spec("型号", "WareType"),
                            spec("品牌", "BrandName"),
                            spec("产地", "ProducingArea"),
                            spec("条码", "BarCode"),
                            spec("备注", "Memo")};
        // The column that depends on the industry code is appended last, so the fixed numbers of
        // the columns before it do not shift.
        const QString profile = AppInfo().IndustryCode;
        if (profile == QLatin1String("QX") || profile == QLatin1String("QP"))
            c.append(spec("适用车型", "CarTypeName"));
        else if (profile == QLatin1String("YY") || profile == QLatin1String("YX"))
            c.append(spec("生产企业", "Manufacture"));
        return c;
    }
    if (k == QLatin1Char('B') || k == QLatin1Char('C')) {
        if (d.ShowPartnerBalance)
            return {spec("单位简称", "ShortName"), spec("单位地址", "Address"), spec("应收应付", "ReceiveSumTo", cfReceivable),
                    spec("预收预付", "PreReceiveSumTo", cfPrepaid), spec("联系人", "Linkman"), spec("移动电话", "MovePhone")};
        if (d.CompactColumns)
            return {};
        return {spec("单位简称", "ShortName"), spec("单位地址", "Address")};
    }
    if (k == QLatin1Char('F')) {
        if (d.CompactColumns)
            return {};
        return {spec("单位简称", "ShortName"), spec("单位地址", "Address"), spec("联系人", "Linkman"),
                spec("单位电话", "Telephone"), spec("移动电话", "MovePhone")};
    }
    if (k == QLatin1Char('G'))
        return {spec("联系人", "LinkMan"), spec("分公司地址", "Address")};
    // The same condition under which UsesStockList sends 'K' to the stock query. Quantity becomes
    // column 4 and Price column 5, the numbers maskColumns relies on.
    if (k == QLatin1Char('K') && !d.LinkExtra.isEmpty())
        return {spec("数量", "Quantity", cfQuantity), spec("单价", "Price"), spec("批号", "BlockNumber"),
                spec("生产日期", "ProduceDate", cfDate)};
    // Price has to stay the third entry, since maskColumns covers column 6 for this kind. The two
    // quantities join only when positions are kept and LinkID is set, which is also when
    // UsesStockList chooses the stock query.
    if (k == QLatin1Char('O')) {
        QList<ColumnSpec> c{spec("批号", "BlockNumber"), spec("生产日期", "ProduceDate", cfDate), spec("单价", "Price")};
        if (d.UsePos && !d.LinkID.isEmpty())
            c << spec("数量", "Quantity", cfQuantity) << spec("参考数量", "ReferQuantity", cfQuantity);
        return c;
    }
    if (k == QLatin1Char('Q'))
        return {spec("基本单位", "UnitName0"), spec("规格", "Standard"), spec("型号", "WareType"), spec("品牌", "BrandName"),
                spec("产地", "ProducingArea"), spec("条码", "BarCode"), spec("预设售价", "prepPrice1"),
                spec("零售价", "PriceRetail"), spec("序列号", "SerialNo"), spec("序号备注", "SerialMemo")};
    return {};
}

// A field looked up once for a whole fill: every row reads through the same column.
QString text(const TField* f) { return f ? f->AsString() : QString(); }
int whole(const TField* f) { return f ? int(f->AsFloat()) : 0; }
double real(const TField* f) { return f ? f->AsFloat() : 0.0; }

// A further column of the grid with its source fields resolved.
struct FurtherCell {
    // Null when the dataset has no such column; the cell is then empty, or the field counts as
    // zero in a balance. The pointers are resolved anew for each fill, because each listing may
    // bring other columns.
    const TField* field = nullptr;
    const TField* less = nullptr; // subtracted from the field for the balance columns
    int format = cfText;
};

// Looks up the second field only for the two balance formats. A balance whose second column is
// missing is shown as the first field alone.
FurtherCell furtherCell(const TClientDataSet& ds, const QString& field, int format)
{
    FurtherCell c{ds.FindField(field), nullptr, format};
    if (format == cfReceivable)
        c.less = ds.FindField(QStringLiteral("PayableSumTo"));
    else if (format == cfPrepaid)
        c.less = ds.FindField(QStringLiteral("PrePayableSumTo"));
    return c;
}

// The text of one further cell: quantities and balances rounded by their decimal kinds.
QString cellText(const FurtherCell& c)
{
    // A receivable of 500 against a payable of 120 shows 380, rounded as an amount. Missing fields
    // count as zero in a balance, so that cell always holds a number, while a quantity or date
    // without its column stays empty.
    switch (c.format) {
    case cfQuantity:
        return c.field ? RoundByKindText(dkQuantity, c.field->AsFloat()) : QString();
    case cfReceivable:
    case cfPrepaid:
        return RoundByKindText(dkAmount, real(c.field) - real(c.less));
    case cfDate:
        // Ten characters have room for year, month and day with separators, which cuts off a time
        // of day that follows.
        return c.field && !c.field->IsNull() ? c.field->AsString().left(10) : QString();
    default:
        return text(c.field);
    }
}

// A text literal of client-built SQL, embedded quotes doubled.
QString sqlText(const QString& text)
{
    // The text 3' hose becomes '3'' hose'. The copy is needed because replace changes the string
    // it is called on. The result already carries its outer quotes, so callers must not add their
    // own.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The warehouse list of a pick that may see every warehouse is asked as the administrator.
QString selectUserId(QChar kind, quint16 flags)
{
    return kind == QLatin1Char('K') && (flags & 0x4000) ? kRoot : GetUserID();
}

// The row of the dataset's current record as the bills read it.
void fillRecord(const TClientDataSet& ds, QChar kind, int billType, TBaseRecord& r)
{
    // Fills only the fields that belong to the kind and leaves the rest as the record came in, so
    // callers pass a fresh record. The id is trimmed because it is compared with ids that were
    // trimmed on their way into the link grid.
    r.SelfID = str(ds, "SelfID").trimmed();
    r.IndexID = num(ds, "IndexID");
    r.LongName = str(ds, "LongName");
    r.CodeName = str(ds, "CodeName");
    if (kind == QLatin1Char('7')) {
        r.PrepPrice5 = real(ds, "BuyTotal");
        r.PrepPrice6 = real(ds, "GiveTotal");
    } else if (kind == QLatin1Char('B')) {
        r.ApplyPriceMode = num(ds, "ApplyPriceMode");
        r.BillTaxRate = real(ds, "BillTaxRate");
        // The two balances are net: what is to be received less what is to be paid, and advances
        // received less advances paid. These are the differences cellText shows, but without its
        // rounding.
        r.ReceivableBalance = real(ds, "ReceiveSumTo") - real(ds, "PayableSumTo");
        r.PrepaidBalance = real(ds, "PreReceiveSumTo") - real(ds, "PrePayableSumTo");
        r.SelBalanceMode = num(ds, "SelBalanceMode");
        r.FreightID = str(ds, "FreightID");
        r.PayeeSetID = str(ds, "PayeeSetID").trimmed();
        // An empty PayeeSetID is replaced by the partner's own id, so readers of the record need
        // no empty case for it.
        if (r.PayeeSetID.isEmpty())
            r.PayeeSetID = r.SelfID;
    } else if (kind == QLatin1Char('I')) {
        r.BillType = num(ds, "BillType");
    } else if (kind == QLatin1Char('P') || kind == QLatin1Char('Q')) {
        if (kind == QLatin1Char('Q'))
            r.SerialNo = str(ds, "SerialNo");
        r.ParentID = str(ds, "ParentID");
        r.Barcode = str(ds, "BarCode");
        r.Standard = str(ds, "Standard");
        r.WareType = str(ds, "WareType");
        r.BrandName = str(ds, "BrandName");
        r.ProducingArea = str(ds, "ProducingArea");
        r.CostingMode = num(ds, "CostingMode");
        r.ComeTaxRate = real(ds, "ComeTaxRate");
        r.OutTaxRate = real(ds, "OutTaxRate");
        r.BuyDiscount = real(ds, "BuyDiscount");
        r.SaleDiscount = real(ds, "SaleDiscount");
        r.StrictSerial = num(ds, "StrictSerial");
        r.StrictReferQty = num(ds, "StrictReferQty");
        r.SpecialPrice = num(ds, "SpecialPrice");
        r.IsServiceWare = num(ds, "IsServiceWare");
        r.ReferQtyRate = real(ds, "ReferQtyRate");
        r.DefaultStockID = str(ds, "DefaultStockID");
        r.ColorID = str(ds, "ColorID");
        r.SizeOrder = num(ds, "SizeOrder");
        r.ColorOrder = num(ds, "ColorOrder");
        r.UsefulLifeDay = num(ds, "UsefulLifeDay");
        // Commas separate lines in these two fields: "a,b" comes out as a line "a" and a line "b".
        r.CustomField1 = str(ds, "CustomField1").replace(QLatin1Char(','), QStringLiteral("\r\n"));
        r.CustomField2 = str(ds, "CustomField2").replace(QLatin1Char(','), QStringLiteral("\r\n"));
        r.UDIBarCodeID = num(ds, "UDIBarCodeID");
        // Outside a bill there is no side to take a unit and prices for.
        if (billType == 0) {
            // This early way out must cut the texts as well, because it skips the same call at the
            // end of the function.
            ycb::CutToCapacity(r);
            return;
        }
        // The base unit and the goods' own prices; the bill recomputes them for its side.
        r.UnitID = str(ds, "UnitID");
        r.UnitName = str(ds, "UnitName");
        // The unit taken here is the base unit, and its rate to itself is 1.
        r.UnitRate = 1;
        r.PriceRetail = real(ds, "PriceRetail");
        r.PrepPrice1 = real(ds, "prepPrice1");
        r.PrepPrice2 = real(ds, "prepPrice2");
        r.PrepPrice3 = real(ds, "prepPrice3");
        r.PrepPrice4 = real(ds, "prepPrice4");
        r.IntoPrice = real(ds, "IntoPrice");
        r.StandardPrice = real(ds, "StandardPrice");
    }
    ycb::CutToCapacity(r);
}

// The position of the last choice per remembered slot, kept for the program run.
struct TWareRember {
    // -1 marks a slot in which nothing has been remembered; readers test this together with an
    // empty SelfID. Otherwise it is the depth below the root, 0 to 4, and indexes the three arrays
    // below.
    int Level = -1;
    QString SelfID;
    QString ClassID;
    std::array<QString, 5> ClassPath;
    // One current row and one top row for each level, so that going up after the position is
    // restored can return to the row each class was opened from.
    std::array<int, 5> Rows{};
    std::array<int, 5> TopRows{};
};

// One table shared by all dialogs of the run, which is how a new dialog finds the position an
// earlier one left. The slot is not checked here: callers make sure RememberSlot is not negative
// before they index.
std::array<TWareRember, 26>& wareRember()
{
    static std::array<TWareRember, 26> table;
    return table;
}

} // namespace

// Puts each slot back to level -1 with an empty id, the state RestoreRememberedPosition and
// FormShow read as nothing to return to.
void ClearWareRember()
{
    wareRember().fill(TWareRember());
}

// Builds the widgets and wires them to the methods, but lists nothing: kind, flags and captions
// arrive with Inidata, and the columns with SetupColumns. The dataset is created here so that
// later code can use BasicDataSet without a null test.
TfrmSelectBasic::TfrmSelectBasic(QWidget* parent)
    : QDialog(parent), BasicDataSet(std::make_unique<TClientDataSet>())
{
    setObjectName(QStringLiteral("frmSelectBasic"));
    setWindowTitle(QStringLiteral("选择基础信息"));
    auto* lay = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    tbSelect = bar->addAction(QStringLiteral("选择"));
    tbSelect->setObjectName(QStringLiteral("tbSelect"));
    tbAll = bar->addAction(QStringLiteral("全部"));
    tbAll->setObjectName(QStringLiteral("tbAll"));
    tbChooes = bar->addAction(QStringLiteral("选择类"));
    tbChooes->setObjectName(QStringLiteral("tbChooes"));
    tbAdd = bar->addAction(QStringLiteral("增加"));
    tbAdd->setObjectName(QStringLiteral("tbAdd"));
    tbEdit = bar->addAction(QStringLiteral("查看"));
    tbEdit->setObjectName(QStringLiteral("tbEdit"));
    tbClass = bar->addAction(QStringLiteral("分类"));
    tbClass->setObjectName(QStringLiteral("tbClass"));
    tbJob = bar->addAction(QStringLiteral("批次"));
    tbJob->setObjectName(QStringLiteral("tbJob"));
    tbJob->setVisible(false);
    tbDistribution = bar->addAction(posName() + QStringLiteral("分布"));
    tbDistribution->setObjectName(QStringLiteral("tbDistribution"));
    tbDistribution->setVisible(false);
    tbColorSize = bar->addAction(QStringLiteral("尺码"));
    tbColorSize->setObjectName(QStringLiteral("tbColorSize"));
    tbColorSize->setVisible(false);
    lay->addWidget(bar);

    pnlTitle = new QWidget(this);
    auto* row = new QHBoxLayout(pnlTitle);
    row->setContentsMargins(0, 0, 0, 0);
    cbxFiltr = new QComboBox(pnlTitle);
    cbxFiltr->setObjectName(QStringLiteral("cbxFiltr"));
    edtFiltrValue = new QLineEdit(pnlTitle);
    edtFiltrValue->setObjectName(QStringLiteral("edtFiltrValue"));
    row->addWidget(cbxFiltr);
    row->addWidget(edtFiltrValue, 1);
    sbFind = new QToolButton(pnlTitle);
    sbFind->setObjectName(QStringLiteral("sbFind"));
    sbFind->setText(QStringLiteral("查找"));
    sbClear = new QToolButton(pnlTitle);
    sbClear->setObjectName(QStringLiteral("sbClear"));
    sbClear->setText(QStringLiteral("清空"));
    row->addWidget(sbFind);
    row->addWidget(sbClear);
    lay->addWidget(pnlTitle);
    sbMoreFiltr = new QToolButton(pnlTitle);
    sbMoreFiltr->setObjectName(QStringLiteral("sbMoreFiltr"));
    sbMoreFiltr->setText(QStringLiteral("更多"));
    sbMoreFiltr->setCheckable(true);
    row->addWidget(sbMoreFiltr);
    // The five-field panel: the one-line edit serves as its code field.
    pnlMore = new QWidget(this);
    auto* grid = new QGridLayout(pnlMore);
    grid->setContentsMargins(0, 0, 0, 0);
    const char* captions[] = {"全　　名", "规　　格", "型　　号", "产　　地"};
    // Addresses of the member pointers, so the loop can store each new edit in its own member. The
    // order has to match the captions above.
    QLineEdit** edits[] = {&edtFiltrValue1, &edtFiltrValue2, &edtFiltrValue3, &edtFiltrValue4};
    for (int i = 0; i < 4; ++i) {
        *edits[i] = new QLineEdit(pnlMore);
        (*edits[i])->setObjectName(QStringLiteral("edtFiltrValue%1").arg(i + 1));
        grid->addWidget(new QLabel(QString::fromUtf8(captions[i]), pnlMore), i, 0);
        grid->addWidget(*edits[i], i, 1);
        // Enter walks through the enabled fields; the last one searches.
        connect(*edits[i], &QLineEdit::returnPressed, this, [this, i] {
            // Entry i is the field after edit i, and null after the last. For kinds other than
            // goods Inidata disables the last three edits, so Enter in the first one finds its
            // successor disabled and searches at once.
            QLineEdit* next[] = {edtFiltrValue2, edtFiltrValue3, edtFiltrValue4, nullptr};
            if (next[i] && next[i]->isEnabled())
                next[i]->setFocus();
            else
                SearchNow();
        });
    }
    pnlMore->setVisible(false);
    lay->addWidget(pnlMore);
    connect(sbMoreFiltr, &QToolButton::clicked, this, [this] { sbMoreFiltrClick(); });

    auto* split = new QSplitter(Qt::Horizontal, this);
    TreeView = new QTreeWidget(split);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->hide();
    MainGrid = new TStringExGrid(split);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->SetCreateLinkGrid(true);
    // A pick list is read, never edited: typed characters go to the search edit.
    MainGrid->SetOptions(MainGrid->Options() + goRowSelect + goColSizing);
    MainGrid->SetReadOnly(true);
    split->setStretchFactor(1, 1);
    lay->addWidget(split, 1);
    // A class picked in the tree is listed a moment later, so that walking the tree by keys
    // lists only where the user stops.
    TimerTree = new QTimer(this);
    // Starting a running timer begins its interval again, so moves less than 200 ms apart end in
    // one listing for the last class reached.
    TimerTree->setSingleShot(true);
    TimerTree->setInterval(200);
    connect(TimerTree, &QTimer::timeout, this, [this] { TimerTreeTimer(); });
    // Filling the tree also changes its current item. m_treeReady is false during a fill, so those
    // changes do not start a listing of their own.
    connect(TreeView, &QTreeWidget::currentItemChanged, this, [this] {
        if (m_treeReady)
            TimerTree->start();
    });

    lblHint = new QLabel(QStringLiteral("提示:鼠标右键或ESC返回上一级，鼠标拖动或按住CTRL键多选，按住SHIFT复选。"), this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lay->addWidget(lblHint);

    connect(tbSelect, &QAction::triggered, this, [this] { tbSelectClick(); });
    connect(tbJob, &QAction::triggered, this, [this] { tbJobClick(); });
    connect(tbDistribution, &QAction::triggered, this, [this] { tbDistributionClick(); });
    connect(tbColorSize, &QAction::triggered, this, [this] { tbColorSizeClick(); });
    connect(tbAll, &QAction::triggered, this, [this] { tbAllClick(); });
    connect(tbChooes, &QAction::triggered, this, [this] { tbChooesClick(); });
    connect(tbAdd, &QAction::triggered, this, [this] { tbAddClick(); });
    connect(tbEdit, &QAction::triggered, this, [this] { tbEditClick(); });
    connect(tbClass, &QAction::triggered, this, [this] { tbClassClick(); });
    connect(edtFiltrValue, &QLineEdit::returnPressed, this, [this] {
        // With the panel open, this edit is only the first of five fields, so Enter moves on to
        // the next one instead of searching.
        if (sbMoreFiltr->isChecked()) {
            edtFiltrValue1->setFocus();
            return;
        }
        // Where the list already follows the text (instant search, or nothing typed since the
        // last search), Enter takes the current row as 选择 does.
        if ((InstantSearch || edtFiltrValue->text() == m_listedText) && !linkCell(lSelfID, MainGrid->Row()).isEmpty())
            tbSelectClick();
        else
            SearchNow();
    });
    // textEdited is emitted for the user's typing and not for setText, so text that code puts into
    // the edit starts no search through this connection.
    connect(edtFiltrValue, &QLineEdit::textEdited, this, [this] {
        if (InstantSearch)
            SearchNow();
    });
    connect(sbFind, &QToolButton::clicked, this, [this] { SearchNow(); });
    connect(sbClear, &QToolButton::clicked, this, [this] {
        edtFiltrValue->clear();
        SearchNow();
    });
    InstantSearch = SysOption(15);
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            tbSelectClick();
        } else if (key == Qt::Key_Escape) {
            key = 0;
            GoUpLevel();
        }
    };
    // Typing on the grid goes into the search edit, which takes the focus for the rest.
    MainGrid->OnKeyPress = [this](QObject*, QChar& key) {
        // Control characters and blanks stay with the grid; only printable characters count as the
        // start of a search text.
        if (!key.isPrint() || key.isSpace())
            return;
        edtFiltrValue->setText(edtFiltrValue->text() + key);
        edtFiltrValue->setFocus();
        edtFiltrValue->setCursorPosition(int(edtFiltrValue->text().size()));
        key = QChar(0);
    };
    MainGrid->OnMouseDown = [this](QObject*, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
        const QPoint cell = MainGrid->MouseToCell(x, y);
        // The double click handler gets no position, so the press before it leaves its row here.
        // Comparing it with the current row keeps a double click on the header from taking
        // whatever row happens to be current.
        m_mouseRow = cell.y();
        if (button == Qt::RightButton && cell.y() > 0)
            GoUpLevel();
        else if (button == Qt::LeftButton && multiGoods() && cell.x() == 1 && cell.y() > 0)
            ToggleTick(cell.y());
    };
    // A double click on a row takes it, as 选择 does (a class row opens).
    MainGrid->OnDblClick = [this](QObject*) {
        // Column 1 is left out while it holds ticks: each press there toggles one, and a quick
        // pair of clicks must not also close the dialog.
        if (m_mouseRow > 0 && m_mouseRow == MainGrid->Row() && !(multiGoods() && MainGrid->Col() == 1))
            tbSelectClick();
    };
    MainGrid->OnSelectCell = [this](QObject*, int, int row, bool&) { UpdateClassButton(row); };
    resize(760, 480);
}

// Defined in this file, where ClientDataSet.h is included, because destroying a unique_ptr needs
// the full type it points to.
TfrmSelectBasic::~TfrmSelectBasic() = default;

// True only when ticks are offered, that is for goods with bit 0x0020. Other kinds with that bit
// can still return several rows, but only by marking them; tbSelectClick tests the bit itself for
// this reason.
bool TfrmSelectBasic::multiGoods() const
{
    return Kind == QLatin1Char('P') && (SelectFlags & 0x0020);
}

// The link grid is read at the same row number as the visible one. This holds because
// FillSelectGrid clears, sizes and fills both together; sorting or removing rows in one of them
// alone would pair a row with another record's id.
QString TfrmSelectBasic::linkCell(int col, int row) const
{
    return MainGrid->LinkGrid()->GetGridCell(col, row);
}

// Puts the dialog into its starting state for one pick. It must run before RunSelectDialog, which
// reads the kind, flags, root and switches set here for its columns, rights and lists. No rows are
// fetched yet. An unknown kind still returns true, but leaves TableName empty.
bool TfrmSelectBasic::Inidata(QChar kind, QChar searchMode, const QString& searchText, const QString& rootClassId,
                              const QString& stockId, quint16 selectFlags)
{
    BasicDataSet->Close();
    Chosen = false;
    ListedFromRoot = false;
    LevelRow.fill(0);
    LevelTopRow.fill(0);
    RememberSlot = -1;
    Kind = kind;
    RootClassID = rootClassId.trimmed().isEmpty() ? kRoot : rootClassId.trimmed();
    ListClassID = RootClassID;
    StockID = stockId;
    SelectFlags = selectFlags;
    SearchText = searchText;
    // Blank text has nothing to search for, so the mode becomes '0' whatever the caller asked:
    // mode '2' with text of spaces opens a class, not a name search.
    SearchMode = searchText.trimmed().isEmpty() ? QLatin1Char('0') : searchMode;
    PendingSearch = SearchMode != QLatin1Char('0');
    cbxFiltr->clear();
    // The position of an entry is also the filter slot it is sent in: 0 quick, 1 code, 2 name,
    // then those of the kind from 3. For goods 规格过滤 lands at index 4, the slot SearchNow gives to
    // the matching field of the panel. Reordering entries would send the text as another filter.
    cbxFiltr->addItems({QStringLiteral("快速查询"), QStringLiteral("编号过滤"), QStringLiteral("全名过滤")});
    const KindSetup* k = setupOf(kind);
    TableName.clear();
    m_caption.clear();
    if (k) {
        TableName = QLatin1String(k->table);
        RememberSlot = k->slot;
        m_caption = QString::fromUtf8(k->caption);
        cbxFiltr->addItems(k->filters);
        if (kind == QLatin1Char('P'))
            tbAll->setText((selectFlags & 0x0100) ? QStringLiteral("全部商品") : QStringLiteral("全部仓库"));
        else if (kind == QLatin1Char('O'))
            tbAll->setText(QStringLiteral("全部") + posName());
        else if (k->allCaption)
            tbAll->setText(QString::fromUtf8(k->allCaption));
        // The word for position goes in front of the table's caption, so with no word configured
        // the title reads 货位选择框.
        if (kind == QLatin1Char('O'))
            m_caption = posName() + m_caption;
    }
    // Specification, model and origin exist for goods only. SearchNow skips disabled edits, so
    // text left in them is not sent for other kinds.
    for (QLineEdit* e : {edtFiltrValue2, edtFiltrValue3, edtFiltrValue4})
        e->setEnabled(kind == QLatin1Char('P'));
    CompactColumns = SysOption(100);
    // These switches already include their kind: ShowStock implies 'P', ShowPartnerBalance 'B' and
    // UsePos 'O'. Later tests can therefore use the switch alone.
    ShowStock = kind == QLatin1Char('P') && SysOption(9);
    ShowPartnerBalance = kind == QLatin1Char('B') && SysOption(26);
    UsePos = kind == QLatin1Char('O') && GetSysParam(QStringLiteral("UsePos"), QString()).trimmed() == QLatin1String("True");
    return true;
}

// Lays out the visible grid: row number, tick, code, name, then the further columns and, for
// colours and sizes of a goods, one column per size or colour. It also fills m_colFields and
// m_colFormats, from which FillSelectGrid reads its cells, so it must run before the first list
// and after FilterMode, LinkID and LinkExtra are set.
void TfrmSelectBasic::SetupColumns()
{
    const KindSetup* k = setupOf(Kind);
    const QList<ColumnSpec> extra = furtherColumns(*this);
    m_colFields.clear();
    m_colFormats.clear();
    for (const ColumnSpec& c : extra) {
        m_colFields << c.field;
        m_colFormats << c.format;
    }
    // A bill type has one text column instead of code and name, so its grid stops at column 2.
    // FillSelectGrid writes LongName there for this kind.
    const bool billTypes = Kind == QLatin1Char('I');
    // Ten columns cover the highest link column, lCombo at 9. A new link column beyond that needs
    // a larger count here.
    MainGrid->LinkGrid()->SetColCount(10);
    MainGrid->SetColCount((billTypes ? 3 : 4) + int(extra.size()));
    MainGrid->GridCol(0)->SetCaption(QStringLiteral("行号"));
    MainGrid->GridCol(1)->SetCaption(QStringLiteral("选择"));
    QString code = k ? QString::fromUtf8(k->codeCaption) : QString();
    QString name = k ? QString::fromUtf8(k->nameCaption) : QString();
    if (Kind == QLatin1Char('O')) {
        code.prepend(posName());
        name.prepend(posName());
    }
    MainGrid->GridCol(2)->SetCaption(code);
    if (!billTypes)
        MainGrid->GridCol(3)->SetCaption(name);
    for (int i = 0; i < extra.size(); ++i)
        MainGrid->GridCol(4 + i)->SetCaption(extra[i].caption);
    // Colours of a goods get a column per size of it, sizes a column per colour.
    const bool colours = Kind == QLatin1Char('L');
    if ((colours || Kind == QLatin1Char('S')) && !LinkExtra.trimmed().isEmpty()) {
        TClientDataSet axis;
        // The dialog's own connection is used when it has one, otherwise the one of the data
        // module. Without either, the server stays null.
        axis.RemoteServer = BasicDataSet->RemoteServer ? BasicDataSet->RemoteServer
                                                       : (DataModule1 ? &DataModule1->ComConnect : nullptr);
        const QString sql = colours ? QStringLiteral("SELECT B.LongName FROM AAAACHZ A INNER JOIN AAAAAEC B ON A.SizeID = B.SelfID "
                                                     "WHERE A.WareID = %1 ORDER BY A.ColOrder")
                                    : QStringLiteral("SELECT B.LongName FROM AAAACIA A INNER JOIN AAAAACC B ON A.ColorID = B.SelfID "
                                                     "WHERE A.WareID = %1 ORDER BY A.ColOrder");
        QStringList names;
        // A query that fails leaves the names empty: the list then opens without the size or
        // colour columns instead of stopping.
        if (PrepareSQLInto(axis, sql.arg(sqlText(LinkExtra.trimmed()))) >= 0 && axis.Active())
            for (axis.First(); !axis.Eof(); axis.Next())
                names << str(axis, "LongName");
        // Neither of these kinds has further columns, so the first one added is column 4. That
        // fits FillSelectGrid, which writes order 1 to column 3 + 1; giving these kinds a further
        // column would shift the quantities against their captions.
        const int first = MainGrid->ColCount();
        MainGrid->SetColCount(first + int(names.size()));
        for (int i = 0; i < names.size(); ++i) {
            MainGrid->GridCol(first + i)->SetCaption((colours ? QStringLiteral("尺码|") : QStringLiteral("颜色|")) + names[i]);
            MainGrid->SetColWidths(first + i, 26);
        }
    }
    MainGrid->SetColWidths(0, 48);
    // The tick column exists for every kind and is only narrowed to nothing where ticks are not
    // offered, so the column numbers stay the same in both cases.
    MainGrid->SetColWidths(1, multiGoods() ? 32 : 0);
    // A row-select grid keeps its first free column current: the hidden tick column must not be
    // that column, or no row could become current.
    MainGrid->SetFixedCols(multiGoods() ? 1 : 2);
    // The reference stock is shown only where the account set keeps it (option 24).
    if (ShowStock && !SysOption(24))
        MainGrid->SetColWidths(6, 0);
    // The goods' stock per position where positions are kept, per colour and size in the
    // colour/size editions.
    tbDistribution->setVisible(Kind == QLatin1Char('P') && FilterMode == 0
                               && GetSysParam(QStringLiteral("UsePos"), QString()).trimmed() == QLatin1String("True"));
    tbColorSize->setVisible(Kind == QLatin1Char('P')
                            && (AppInfo().IndustryCode == QLatin1String("FZ") || AppInfo().IndustryCode == QLatin1String("MY")));
    if (tbJob) {
        const bool lots = Kind == QLatin1Char('K') && !LinkExtra.isEmpty();
        const bool positions = Kind == QLatin1Char('O') && UsePos && !LinkID.isEmpty();
        // For positions the caption is also the state of the button: tbJobClick reads it to decide
        // which way to switch, so it has to agree with FilterMode from the start.
        tbJob->setVisible(lots || positions);
        if (lots)
            tbJob->setText(QStringLiteral("批次"));
        else if (positions)
            tbJob->setText(FilterMode == 1 ? QStringLiteral("全部") : QStringLiteral("库存"));
    }
    MainGrid->SetCol(2);
    // The columns take the picker's width, and again once it is shown and holds its rows.
    MainGrid->KeepColumnsFitted();
}

// Tells whether rows come from the stock query or from the plain class and search calls. listClass
// and searchSlots both ask here, so browsing and searching one kind use the same source.
bool TfrmSelectBasic::UsesStockList() const
{
    return (Kind == QLatin1Char('P') && ShowStock) || (Kind == QLatin1Char('K') && !LinkExtra.isEmpty()) ||
           (Kind == QLatin1Char('O') && UsePos && !LinkID.isEmpty());
}

// Two independent limits, and a type must pass both. In deploy modes 'j' and 'm' only shop bill
// types stay; with bit 0x0040 only goods bills. In other modes without that bit each type is
// offered.
bool TfrmSelectBasic::OffersBillType(int billType) const
{
    const QChar mode = AppInfo().DeployMode;
    if ((mode == QLatin1Char('j') || mode == QLatin1Char('m')) && !ycb::IsShopBillType(billType))
        return false;
    return !(SelectFlags & 0x0040) || IsGoodsBillType(billType);
}

namespace {
// Gathers the dialog's state for a server call at the moment of the call, so a change of
// FilterMode by tbJobClick reaches the next listing. The user goes through selectUserId, which
// makes bit 0x4000 count for lists as well as for lookups.
TSelectContext contextOf(const TfrmSelectBasic& d)
{
    TSelectContext c;
    c.UserID = selectUserId(d.Kind, d.SelectFlags);
    c.CompanyID = d.CompanyID;
    c.Kind = d.Kind;
    c.StockID = d.StockID;
    c.FilterMode = d.FilterMode;
    c.LinkID = d.LinkID;
    c.LinkExtra = d.LinkExtra;
    c.LinkExtra2 = d.LinkExtra2;
    c.BillType = d.BillType;
    c.ExtraMode = d.ExtraMode;
    return c;
}
} // namespace

// Fills BasicDataSet directly. The callers in this class ignore the result and look at the
// dataset, where a failed listing shows as inactive or empty.
int TfrmSelectBasic::stockList(const QString& parent, const QStringList& filterSlots, int searchFlag, int firstRows)
{
    return SrvSelectStockList(contextOf(*this), parent, filterSlots, searchFlag, *BasicDataSet, firstRows);
}

// Makes a queued call from restLater harmless: it carries the number of its listing and does
// nothing once m_listing has moved on. Each new listing starts with this, or the rest of an old
// search could overwrite newer rows.
void TfrmSelectBasic::cancelRest()
{
    ++m_listing;
    m_restPending = false;
}

// Lists one class into BasicDataSet and makes it the current one. The grids are untouched, and
// until FillSelectGrid runs their record numbers refer to the former rows.
void TfrmSelectBasic::listClass(const QString& classId, int searchFlag)
{
    cancelRest();
    ListClassID = classId;
    CurrentID = classId;
    if (UsesStockList()) {
        stockList(classId, {}, searchFlag);
        return;
    }
    // A local copy, so the retry below can widen LinkExtra without changing the member that
    // describes the goods for later listings.
    TSelectContext ctx = contextOf(*this);
    if (SrvSelectClassList(ctx, classId, *BasicDataSet) == -101 && Kind == QLatin1Char('L') && m_colourRetry) {
        // The goods has no colour list of its own: every colour is offered.
        ctx.LinkExtra = QStringLiteral("%");
        SrvSelectClassList(ctx, classId, *BasicDataSet);
    }
}

// Searches with one text in one of seven slots; a slot outside 0 to 6 is treated as 0, the quick
// search. A full first screen means there may be more: with firstRows at 60, 60 rows queue the
// second call and 59 do not. Exactly 60 matches queue it too, and it then brings nothing new.
int TfrmSelectBasic::search(int slot, const QString& text, int firstRows)
{
    QStringList filterSlots(7);
    filterSlots[slot >= 0 && slot < 7 ? slot : 0] = text;
    const int n = searchSlots(filterSlots, firstRows);
    if (firstRows > 0 && n >= firstRows)
        restLater(filterSlots);
    return n;
}

// Returns the number of rows now in the dataset, 0 when it is not open. The slots are taken by
// value because the stock branch trims them, while the caller may still pass its own list to
// restLater. Starting with cancelRest also means that restLater must be called after this method,
// not before.
int TfrmSelectBasic::searchSlots(QStringList filterSlots, int firstRows)
{
    cancelRest();
    if (UsesStockList()) {
        // Goods are searched over every class, warehouses and positions inside the open one.
        for (QString& t : filterSlots)
            t = t.trimmed();
        stockList(Kind == QLatin1Char('P') ? QString() : ListClassID, filterSlots, 1, firstRows);
    } else {
        SrvSelectSearch(contextOf(*this), filterSlots, TableName, *BasicDataSet, firstRows);
    }
    return BasicDataSet->Active() ? BasicDataSet->RecordCount() : 0;
}

// Chooses how the dialog opens: accounts have their own loader, bill types a flat list, serial
// numbers a search, and the rest a search that can fall back to a class. It also decides which
// buttons show. An empty TableName means a kind without setup, for which nothing is listed.
void TfrmSelectBasic::LoadFirstList()
{
    if (TableName.isEmpty())
        return;
    if (Kind == QLatin1Char('A') || Kind == QLatin1Char('W')) {
        loadAccounts();
    } else if (Kind == QLatin1Char('I')) {
        pnlTitle->setVisible(false);
        RestoreRememberedPosition();
        // The same conditions by which OffersBillType drops types during the fill. When some will
        // be dropped, the types are fetched by a search without filters instead of by class.
        const QChar mode = AppInfo().DeployMode;
        if (mode == QLatin1Char('j') || mode == QLatin1Char('m') || (SelectFlags & 0x0040))
            SrvSelectSearch(contextOf(*this), {}, TableName, *BasicDataSet);
        else
            SrvSelectClassList(contextOf(*this), kRoot, *BasicDataSet);
        // The journal's pick offers only the bill types that reach the journal.
        if (RootClassID == QLatin1String("Cour") && BasicDataSet->Active()) {
            // The filter has to be on before FillSelectGrid walks the rows. "Cour" serves here as
            // a marker and not as a class, which is why the list above was asked for from kRoot.
            BasicDataSet->SetFilter(QStringLiteral("Memo = 1"));
            BasicDataSet->SetFiltered(true);
        }
        PendingSearch = false;
        FillSelectGrid();
    } else if (Kind == QLatin1Char('Q')) {
        pnlTitle->setVisible(true);
        // '8' is the quick search in slot 0. A mode that is no digit gives -1, so the range test
        // below leaves the slots empty. Unlike the general branch, serial numbers found by nothing
        // leave an empty list and do not fall back to a class.
        const int slot = SearchMode == QLatin1Char('8') ? 0 : SearchMode.digitValue();
        QStringList filterSlots(7);
        if (slot >= 0 && slot < 7 && SearchMode != QLatin1Char('0')) {
            filterSlots[slot] = SearchText;
            cbxFiltr->setCurrentIndex(std::min(slot, int(cbxFiltr->count()) - 1));
            edtFiltrValue->setText(SearchText);
        } else {
            cbxFiltr->setCurrentIndex(0);
        }
        SrvSelectSearch(contextOf(*this), filterSlots, TableName, *BasicDataSet);
        PendingSearch = false;
        FillSelectGrid();
    } else {
        pnlTitle->setVisible(true);
        // '8' gives slot 0, '1' to '6' their own number, and anything else -1, which skips the
        // search: '0' goes straight to the class list.
        const int slot = SearchMode == QLatin1Char('8') ? 0
                         : (SearchMode >= QLatin1Char('1') && SearchMode <= QLatin1Char('6')) ? SearchMode.digitValue()
                                                                                               : -1;
        bool listed = false;
        // A slot must also exist among the filters of the kind. Departments have three entries, so
        // mode '4' is not searched for them and the opening class is listed instead.
        if (slot >= 0 && slot < cbxFiltr->count()) {
            cbxFiltr->setCurrentIndex(slot);
            edtFiltrValue->setText(SearchText);
            // The opening search shows its first screen as a typed one does.
            listed = search(slot, SearchText, FirstScreenRows) > 0 && !SearchText.trimmed().isEmpty();
            if (!listed && SysOption(131)) {
                // The account set keeps an empty search result empty.
                PendingSearch = false;
                FillSelectGrid();
                listed = true;
            } else if (!listed) {
                // After a fruitless search the list shows only the colours of the goods itself;
                // with the retry off, listClass does not widen it to all of them.
                m_colourRetry = false;
            }
        }
        if (!listed) {
            // A search that found nothing browses the opening class instead.
            SearchMode = QLatin1Char('0');
            cbxFiltr->setCurrentIndex(0);
            edtFiltrValue->clear();
            // A search leaves no class open, so the path starts again at the root.
            // RestoreRememberedPosition below may replace the level, the path and ListClassID, so
            // this has to come first.
            Level = 0;
            ClassPath = {};
            ClassPath[0] = RootClassID;
            if (RootClassID == kRoot) {
                // Allows FormShow to look for the remembered row. After a search the flag stays
                // false and the first match remains current.
                ListedFromRoot = true;
                RestoreRememberedPosition();
                listClass(ListClassID);
            } else {
                // Goods opened at a class the caller names show every goods below it.
                listClass(ListClassID, Kind == QLatin1Char('P') ? 1 : 0);
            }
        }
        PendingSearch = false;
        FillSelectGrid();
    }
    // Each of these buttons is offered by a bit of the caller. SelectBasic adds 0x0005 to the
    // flags, so picks that come through it always have bit 0x0001. Whether a visible button can
    // also be used is decided afterwards by the rights.
    tbAdd->setVisible(SelectFlags & 0x0001);
    tbAll->setVisible(SelectFlags & 0x0010);
    tbChooes->setVisible(SelectFlags & 0x0008);
    if (Kind == QLatin1Char('I'))
        tbAdd->setVisible(false);
    SetupCaptionAndRights(Kind);
}

void TfrmSelectBasic::SetupCaptionAndRights(QChar kind)
{
    // The module number whose rights apply to each kind. A kind that is not listed gets 0, which
    // turns the rights checks below off.
    static const QHash<QChar, int> modules{{'1', 332}, {'2', 333}, {'3', 338}, {'4', 601}, {'7', 341}, {'A', 309},
                                           {'B', 304}, {'C', 337}, {'D', 302}, {'E', 305}, {'F', 315}, {'G', 303},
                                           {'I', 319}, {'K', 306}, {'L', 332}, {'O', 307}, {'P', 308}, {'Q', 454},
                                           {'R', 314}, {'S', 333}, {'T', 317}, {'U', 316}, {'W', 309}, {'Z', 301}};
    if (!m_caption.isEmpty())
        setWindowTitle(m_caption);
    RightsModule = modules.value(kind, 0);
    // Shops and franchisees keep the master data of their head office.
    const QChar mode = AppInfo().DeployMode;
    // Deploy mode 'm' never adds, and 'j' adds neither goods nor branches. The check of right 2
    // can only take the permission away, so holding it does not lift the limit of the mode.
    bool canAdd = mode != QLatin1Char('m') &&
                  !(mode == QLatin1Char('j') && (kind == QLatin1Char('G') || kind == QLatin1Char('P')));
    if (RightsModule > 0 && !CheckRight(RightsModule, 2, false))
        canAdd = false;
    tbAdd->setEnabled(canAdd);
    tbEdit->setVisible(kind != QLatin1Char('I'));
    tbEdit->setEnabled(RightsModule <= 0 || CheckRight(RightsModule, 3, false));
    // Kinds kept in one level, and memos, have no classes.
    tbClass->setVisible(!QStringLiteral("47DRZM").contains(kind));
}

void TfrmSelectBasic::loadAccounts()
{
    pnlTitle->setVisible(false);
    if (ListClassID.isEmpty())
        ListClassID = kRoot;
    // For 'A' the listing is asked from a call that takes the user id. The text is built from a
    // constant each time, so running this again from GoUpLevel does not nest it. TakeExactMatch
    // uses the plain table name and therefore has to run before.
    if (Kind == QLatin1Char('A'))
        TableName = QStringLiteral("AAAACEW('") + selectUserId(Kind, SelectFlags) + QStringLiteral("')");
    const QString cashBank = QStringLiteral("0000100004");
    // Decided by the class that is open now, not by the root. GoUpLevel puts ListClassID back to
    // this class before it calls here again, otherwise the flat list would not be rebuilt.
    m_flatCashBank = ListClassID == cashBank;
    if (!m_flatCashBank) {
        ListedFromRoot = RootClassID == kRoot;
        Level = 0;
        ClassPath = {};
        ClassPath[0] = kRoot;
        if (RootClassID == kRoot)
            RestoreRememberedPosition();
        listClass(ListClassID);
        FillSelectGrid();
        return;
    }
    // The cash-and-bank pick: every account of the filter's classes in one flat list.
    m_caption = QStringLiteral("请选择现金银行科目：");
    ClassPath = {};
    ClassPath[0] = cashBank;
    ListClassID = cashBank;
    Level = 0;
    const QString condition = GetSelectAccountFilter(FilterMode);
    QString sql = TableName + QStringLiteral(" Where (deleted <> 1) And (SelfID <> '00000')");
    if (!condition.isEmpty())
        sql += QStringLiteral(" And ") + condition;
    SrvQueryBasicTable(GetUserID(), CompanyID, sql + QStringLiteral(" Order By [ParentID],[OrderNo]"), *BasicDataSet);
    // The typed text narrows the rows here rather than inside SQL text; nothing found keeps them all.
    const bool searched = !SearchText.isEmpty() && QStringLiteral("123").contains(SearchMode);
    if (searched && BasicDataSet->Active()) {
        const QString column = SearchMode == QLatin1Char('1')   ? QStringLiteral("CodeName")
                               : SearchMode == QLatin1Char('2') ? QStringLiteral("LongName")
                                                                : QStringLiteral("Bopomofo");
        // The matching rows are collected in a second packet with the same fields, in the same
        // order. The rows being read are left alone until the walk is over, and a text that
        // matches nothing leaves the full list in place.
        wire::Packet kept;
        for (int i = 0; i < BasicDataSet->FieldCount(); ++i) {
            const TField& f = BasicDataSet->Fields(i);
            kept.fields.append({f.FieldName(), f.DataType(), f.Size()});
        }
        // Only accounts without entries below them can match, compared without regard to case.
        // Modes '1', '2' and '3' look in CodeName, LongName and Bopomofo.
        for (BasicDataSet->First(); !BasicDataSet->Eof(); BasicDataSet->Next()) {
            if (num(*BasicDataSet, "NodeSum") != 0 || !str(*BasicDataSet, column.toLatin1().constData()).contains(SearchText, Qt::CaseInsensitive))
                continue;
            QVariantList row;
            for (int i = 0; i < BasicDataSet->FieldCount(); ++i)
                row.append(BasicDataSet->Fields(i).Value());
            kept.rows.append(row);
        }
        if (!kept.rows.isEmpty())
            BasicDataSet->SetData(std::move(kept));
    }
    FillSelectGrid();
}

// Rebuilds both grids from BasicDataSet and makes row 1 current. Row numbers and record numbers
// can differ, since bill types may be skipped and several colour or size records may share a row;
// that is why each row stores its RecNo for copyRecord. Callers that want another current row have
// to set it afterwards.
void TfrmSelectBasic::FillSelectGrid()
{
    TClientDataSet& ds = *BasicDataSet;
    TStringExGrid* link = MainGrid->LinkGrid();
    const int n = ds.Active() ? ds.RecordCount() : 0;
    const bool billTypes = Kind == QLatin1Char('I');
    const bool goodsLike = Kind == QLatin1Char('P') || Kind == QLatin1Char('Q');
    // One repaint after the fill, not one per cell.
    MainGrid->BeginUpdate();
    // Ends the update on each way out, including the early return below for a dataset that is not
    // open and an exception in the middle of a fill.
    struct EndUpdate {
        TStringExGrid* grid;
        ~EndUpdate() { grid->EndUpdate(); }
    } endUpdate{MainGrid};
    MainGrid->ClearAllRows();
    link->ClearAllRows();
    // Room for the header, the records and one blank row: 40 records give 42 rows, 3 records the
    // minimum of 28.
    MainGrid->SetRowCount(std::max(kMinRows, n + 2));
    link->SetRowCount(std::max(kMinRows, n + 2));
    if (!ds.Active())
        return;
    const bool axisRows = Kind == QLatin1Char('L') || Kind == QLatin1Char('S');
    // Null when the listing carries no order column, and then each record gets a row of its own as
    // for the other kinds.
    const TField* axisOrder = axisRows ? ds.FindField(Kind == QLatin1Char('L') ? QStringLiteral("SizeOrder") : QStringLiteral("ColorOrder"))
                                       : nullptr;
    const TField* fSelf = ds.FindField(QStringLiteral("SelfID"));
    const TField* fCode = ds.FindField(QStringLiteral("CodeName"));
    const TField* fName = ds.FindField(QStringLiteral("LongName"));
    const TField* fParent = ds.FindField(QStringLiteral("ParentID"));
    const TField* fNodeIndex = ds.FindField(QStringLiteral("NodeIndex"));
    const TField* fNodeSum = ds.FindField(QStringLiteral("NodeSum"));
    const TField* fIndexId = ds.FindField(QStringLiteral("IndexID"));
    const TField* fBillType = ds.FindField(QStringLiteral("BillType"));
    const TField* fQuantity = ds.FindField(QStringLiteral("Quantity"));
    const TField* fBarcode = ds.FindField(QStringLiteral("BarCode"));
    const TField* fCombo = ds.FindField(QStringLiteral("IsComboWare"));
    const TField* fService = ds.FindField(QStringLiteral("IsServiceWare"));
    std::vector<FurtherCell> further;
    further.reserve(size_t(m_colFields.size()));
    bool advances = false;
    for (int i = 0; i < m_colFields.size(); ++i) {
        further.push_back(furtherCell(ds, m_colFields[i], m_colFormats[i]));
        advances = advances || m_colFormats[i] == cfPrepaid;
    }
    // A partner's 预收 says how much of it is till money not yet settled, as the cashier does.
    const QHash<QString, double> till = advances ? UnsettledTillAdvances() : QHash<QString, double>();
    const QString picked = QStringLiteral("1"), unpicked = QStringLiteral("0"), classMark = QStringLiteral(" ↓");
    QString lastSelf;
    int row = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        if (billTypes && !OffersBillType(whole(fBillType)))
            continue;
        const QString self = text(fSelf).trimmed();
        if (axisOrder) {
            // All records of one colour (size) fill one row, a quantity per size (colour) column.
            const int col = 3 + whole(axisOrder);
            // Compares with the previous record only, so the records of one id must arrive next to
            // each other. A colour with SizeOrder 1 and 3 fills one row, with quantities in
            // columns 4 and 6.
            const bool sameRow = row > 0 && self == lastSelf;
            if (!sameRow)
                lastSelf = self;
            if (sameRow) {
                if (col > 3 && col < MainGrid->ColCount())
                    MainGrid->SetGridCell(col, row, RoundByKindText(dkQuantity, real(fQuantity)));
                continue;
            }
            // The row counter is raised only after this, so the row about to begin is still row +
            // 1. The bounds drop an order of 0 and orders beyond the columns SetupColumns made.
            if (col > 3 && col < MainGrid->ColCount())
                MainGrid->SetGridCell(col, row + 1, RoundByKindText(dkQuantity, real(fQuantity)));
        }
        ++row;
        if (billTypes) {
            MainGrid->SetGridCell(2, row, text(fName));
            link->SetGridCell(4, row, QString::number(whole(fBillType)));
        } else {
            MainGrid->SetGridCell(2, row, text(fCode));
            MainGrid->SetGridCell(3, row, text(fName));
        }
        for (size_t i = 0; i < further.size(); ++i) {
            const QString cell = cellText(further[i]);
            MainGrid->SetGridCell(4 + int(i), row, further[i].format == cfPrepaid ? AdvanceCellText(cell, till.value(self)) : cell);
        }
        // The way back from a grid row to its record: copyRecord moves the dataset to this number.
        link->SetGridCell(lRecNo, row, QString::number(ds.RecNo()));
        link->SetGridCell(lSelfID, row, self);
        link->SetGridCell(lParentID, row, text(fParent).trimmed());
        link->SetGridCell(lNodeIndex, row, QString::number(whole(fNodeIndex)));
        link->SetGridCell(lIndexID, row, QString::number(whole(fIndexId)));
        if (goodsLike) {
            link->SetGridCell(lBarcode, row, text(fBarcode));
            link->SetGridCell(lCombo, row, QString::number(whole(fCombo)));
            link->SetGridCell(lService, row, QString::number(whole(fService)));
            // Ticks are drawn from Picked and not from the former grid, so goods ticked in one
            // class are shown as ticked again after a search or a change of class.
            MainGrid->SetGridCell(1, row, IsPicked(self) ? picked : unpicked);
        }
        const bool isClass = whole(fNodeSum) >= 1;
        // The arrow is more than a display mark: tbSelectClick, ToggleTick, tbChooesClick,
        // tbClassClick and UpdateClassButton recognise a class row by it. Some of them test the
        // end of the text, so nothing may be added behind it.
        MainGrid->SetGridCell(0, row, isClass ? QString::number(row) + classMark : QString::number(row));
    }
    // Rows that were skipped or merged leave the grids too long. With 60 bill types of which 30
    // are offered, 62 rows shrink to 32. A result below the minimum is not applied, so a very
    // short list keeps its size.
    if (row + 2 < MainGrid->RowCount() && row + 2 >= kMinRows) {
        MainGrid->SetRowCount(row + 2);
        link->SetRowCount(row + 2);
    }
    // Masking comes before the widths are fitted, so a covered column is measured on its dots and
    // not on the values beneath them.
    maskColumns(row);
    // Each shown column as wide as its caption and the widest value of the first rows listed:
    // a long name is read whole (the tick and link columns keep their widths).
    for (int col = 2; col < MainGrid->ColCount(); ++col)
        if (MainGrid->GetColWidths(col) > 0)
            MainGrid->FitColumnWidth(col, std::min(row, kFitRows));
    if (row > 0)
        MainGrid->SetRow(1);
}

void TfrmSelectBasic::maskColumns(int rows)
{
    // Columns the operator may not see show "..." in every listed row.
    QList<int> masked;
    // The numbers follow the column order of furtherColumns. With option 148 off, a missing right
    // 521 covers the four prices in columns 7 to 10, while a missing right 529 covers only 9 and
    // 10. Right 421 stands for the quantities in 4 to 6 and is checked in either case.
    if (Kind == QLatin1Char('P') && ShowStock) {
        if (!SysOption(148)) {
            if (!CheckRight(521, 1, false))
                masked << 7 << 8 << 9 << 10;
            else if (!CheckRight(529, 1, false))
                masked << 9 << 10;
        }
        if (!CheckRight(421, 1, false))
            masked << 4 << 5 << 6;
    } else if (Kind == QLatin1Char('K') && !LinkExtra.isEmpty()) {
        if (!CheckRight(529, 1, false))
            masked << 5;
        if (!CheckRight(421, 1, false))
            masked << 4;
    } else if (Kind == QLatin1Char('O')) {
        if (!CheckRight(529, 1, false))
            masked << 6;
    } else if ((Kind == QLatin1Char('B') || Kind == QLatin1Char('C')) && ShowPartnerBalance) {
        // Both balances are covered as soon as one of the two rights is missing.
        if (!CheckRight(470, 1, false) || !CheckRight(471, 1, false))
            masked << 6 << 7;
    }
    for (int col : masked) {
        if (col >= MainGrid->ColCount())
            continue;
        for (int r = 1; r <= rows; ++r)
            MainGrid->SetGridCell(col, r, QStringLiteral("..."));
    }
}

// Compares by id, because the row and record number of a goods change with each listing while its
// id stays.
bool TfrmSelectBasic::IsPicked(const QString& selfId) const
{
    for (const TBaseRecord& r : Picked)
        if (r.SelfID == selfId)
            return true;
    return false;
}

// Moves the dataset's current record as a side effect. The number must come from a grid filled
// from the present contents of BasicDataSet, or another record is copied.
void TfrmSelectBasic::copyRecord(int recNo, TBaseRecord& rec)
{
    BasicDataSet->SetRecNo(recNo);
    fillRecord(*BasicDataSet, Kind, BillType, rec);
}

void TfrmSelectBasic::ToggleTick(int row)
{
    const QString self = linkCell(lSelfID, row);
    // Blank rows and classes take no tick: only entries can be among several picked goods.
    if (self.isEmpty() || MainGrid->GetGridCell(0, row).endsWith(QStringLiteral("↓")))
        return;
    if (MainGrid->GetGridCell(1, row) != QLatin1String("1")) {
        MainGrid->SetGridCell(1, row, QStringLiteral("1"));
        Picked.append(TBaseRecord());
        copyRecord(linkCell(lRecNo, row).toInt(), Picked.last());
    } else {
        MainGrid->SetGridCell(1, row, QStringLiteral("0"));
        // Runs from the end so that removing an element does not shift the ones still to be
        // checked. The record is found by id because the tick may have been set in an earlier
        // listing.
        for (int i = int(Picked.size()) - 1; i >= 0; --i)
            if (Picked[i].SelfID == self)
                Picked.removeAt(i);
    }
}

void TfrmSelectBasic::RestoreRememberedPosition()
{
    // Returning to the last choice needs option 22, bit 0x0004, a pick opened at the top class and
    // a kind with a slot. FormShow repeats these tests before it looks for the row.
    const bool keep = SysOption(22) && (SelectFlags & 0x0004) && RootClassID == kRoot && RememberSlot >= 0;
    const TWareRember* r = keep ? &wareRember()[size_t(RememberSlot)] : nullptr;
    if (!r || r->SelfID.isEmpty() || r->Level < 0) {
        Level = 0;
        CurrentID = kRoot;
        ClassPath[0] = kRoot;
        return;
    }
    // Takes over the whole walk and not just the class: with the path and the rows per level,
    // GoUpLevel works as if the user had opened each class in this dialog. The level is capped at
    // the last index of ClassPath.
    Level = std::min(r->Level, int(ClassPath.size()) - 1);
    ListClassID = r->ClassID.isEmpty() ? kRoot : r->ClassID;
    CurrentID = r->SelfID;
    ClassPath = r->ClassPath;
    LevelRow = r->Rows;
    LevelTopRow = r->TopRows;
}

void TfrmSelectBasic::OpenClass(const QString& classId)
{
    // ClassPath has five places, so at level 4 there is none left for the path of a deeper class
    // and the call does nothing.
    if (Level >= int(ClassPath.size()) - 1)
        return;
    // The position has to be saved before the level changes and before the grid is refilled, since
    // the fill makes row 1 current. GoUpLevel reads it back under the same level.
    LevelRow[size_t(Level)] = MainGrid->Row();
    LevelTopRow[size_t(Level)] = MainGrid->TopRow();
    ++Level;
    ClassPath[size_t(Level)] = classId;
    listClass(classId);
    FillSelectGrid();
}

void TfrmSelectBasic::GoUpLevel()
{
    // At the top there is nothing to go up to, so Escape or a right click there closes the dialog
    // without a choice.
    if (Level <= 0) {
        reject();
        return;
    }
    // From level 1 the way leads to the root the caller named, from deeper levels to the stored
    // path: at level 2 the class in ClassPath[1] is listed.
    const QString up = Level == 1 ? RootClassID : ClassPath[size_t(Level - 1)];
    ClassPath[size_t(Level)].clear();
    --Level;
    if (Level == 0 && m_flatCashBank) {
        // Back to the flat list the class was opened from, not to the class's own children.
        ListClassID = ClassPath[0];
        loadAccounts();
    } else {
        listClass(up.isEmpty() ? kRoot : up);
        FillSelectGrid();
    }
    // Restored only after the refill, which would otherwise put the user back on row 1. A zero
    // means no position was saved for the level, and the first row stays current.
    if (LevelTopRow[size_t(Level)] > 0)
        MainGrid->SetTopRow(LevelTopRow[size_t(Level)]);
    if (LevelRow[size_t(Level)] > 0)
        MainGrid->SetRow(LevelRow[size_t(Level)]);
}

void TfrmSelectBasic::SearchNow()
{
    QStringList filterSlots(7);
    if (sbMoreFiltr->isChecked()) {
        // The panel fills fixed slots; a disabled field sends nothing.
        const std::pair<QLineEdit*, int> fields[] = {{edtFiltrValue, 1}, {edtFiltrValue1, 2}, {edtFiltrValue2, 4},
                                                     {edtFiltrValue3, 5}, {edtFiltrValue4, 6}};
        for (const auto& [edit, slot] : fields)
            if (edit->isEnabled())
                filterSlots[slot] = edit->text();
    } else if (cbxFiltr->currentIndex() >= 0 && cbxFiltr->currentIndex() < 7) {
        filterSlots[cbxFiltr->currentIndex()] = edtFiltrValue->text();
    }
    // A search of a large catalogue may list thousands of records: the first screen is asked
    // for alone and shown, the rest follows from the event loop.
    // A large previous result is let go once the new screen is shown: dropping ten thousand rows
    // costs more than listing sixty.
    std::shared_ptr<TClientDataSet> previous;
    // The new dataset takes over the connection, or the search would have no server to ask. The
    // old one is held by a shared pointer until a call from the event loop releases it, after the
    // new rows have been shown.
    if (BasicDataSet->Active() && BasicDataSet->RecordCount() > FirstScreenRows) {
        previous = std::exchange(BasicDataSet, std::make_unique<TClientDataSet>());
        BasicDataSet->RemoteServer = previous->RemoteServer;
    }
    bool more = false;
    // With no filter text the open class is listed again, which is how clearing the edit returns
    // from a search to browsing.
    if (std::all_of(filterSlots.begin(), filterSlots.end(), [](const QString& t) { return t.trimmed().isEmpty(); }))
        listClass(ListClassID);
    else
        more = searchSlots(filterSlots, FirstScreenRows) >= FirstScreenRows;
    FillSelectGrid();
    // Notes which text the rows belong to. Enter in the edit compares with it: unchanged text
    // takes the current row, changed text searches again.
    m_listedText = edtFiltrValue->text();
    if (previous)
        QTimer::singleShot(0, this, [previous]() mutable { previous.reset(); });
    // Queued after the first screen is filled. It must also follow searchSlots, which raises the
    // listing number that restLater remembers.
    if (more)
        restLater(filterSlots);
    // After a finished search the keys go to the rows, provided the first one has a name. With
    // instant search the user is still typing, so the focus stays in the edit.
    if (!InstantSearch && !MainGrid->GetGridCell(3, 1).isEmpty())
        MainGrid->setFocus();
    tbAdd->setVisible(false);
}

void TfrmSelectBasic::restLater(const QStringList& filterSlots)
{
    m_restPending = true;
    // Copied so that the queued call can tell whether its listing is still the latest. With this
    // as context object, Qt drops the call if the dialog is destroyed first.
    const int listing = m_listing;
    QTimer::singleShot(0, this, [this, listing, filterSlots] {
        if (listing == m_listing && m_restPending)
            loadRest(filterSlots);
    });
}

// The whole result of the search whose first screen is shown. The current row, the top row and
// the marked rows stay where the user left them; ticks are kept by the picks.
void TfrmSelectBasic::loadRest(const QStringList& filterSlots)
{
    // Positions and marks have to be read before the search, because the refill clears the grid.
    // They are put back by row number, so they rely on the full result beginning with the rows of
    // the first screen.
    const int row = MainGrid->Row();
    const int top = MainGrid->TopRow();
    QList<int> marked;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (MainGrid->GetRowSelected(r))
            marked << r;
    try {
        searchSlots(filterSlots);
    } catch (const std::exception&) {
        // The connection failed meanwhile (the next call reports it): the grid must not show
        // rows the dataset lost.
        FillSelectGrid();
        return;
    }
    FillSelectGrid();
    if (top > 0 && top < MainGrid->RowCount())
        MainGrid->SetTopRow(top);
    if (row > 0 && row < MainGrid->RowCount())
        MainGrid->SetRow(row);
    for (int r : marked)
        if (r < MainGrid->RowCount())
            MainGrid->SetRowSelected(r, true);
}

void TfrmSelectBasic::done(int r)
{
    // accept() and reject() both end in done(), so this catches each way of closing. Without it a
    // queued second fetch could still replace the dataset after the choice.
    cancelRest();
    QDialog::done(r);
}

void TfrmSelectBasic::sbMoreFiltrClick()
{
    // The panel's visibility decides, and the button's checked state is then set to match.
    // SearchNow and the Enter handler read that state to know which fields count. The filter box
    // is hidden because the open panel gives each edit a fixed slot.
    const bool panel = !pnlMore->isVisible();
    sbMoreFiltr->setChecked(panel);
    pnlMore->setVisible(panel);
    cbxFiltr->setVisible(!panel);
    edtFiltrValue->setFocus();
}

// Takes the choice or opens a class. The order matters: several marked rows with a class among
// them do nothing, a current class row opens, ticked goods are returned as collected, then several
// marked rows, and last the single current row. The combo and service questions are asked only for
// that last case.
void TfrmSelectBasic::tbSelectClick()
{
    const int row = MainGrid->Row();
    const QString self = row > 0 ? linkCell(lSelfID, row) : QString();
    auto isClassRow = [this](int r) { return MainGrid->GetGridCell(0, r).endsWith(QStringLiteral("↓")); };
    // The multiple mode counts the rows marked in the grid or ticked, in row order.
    QList<int> marked;
    if (SelectFlags & 0x0020)
        for (int r = 1; r < MainGrid->RowCount(); ++r)
            if (!linkCell(lSelfID, r).isEmpty() &&
                (MainGrid->GetRowSelected(r) || MainGrid->GetGridCell(1, r).trimmed() == QLatin1String("1")))
                marked << r;
    if (marked.size() > 1 && std::any_of(marked.begin(), marked.end(), isClassRow))
        return;
    // A class row opens even with ticks elsewhere: they stay picked while the user walks on.
    if (!self.isEmpty() && isClassRow(row)) {
        OpenClass(self);
        return;
    }
    // Ticks win over the current row. Picked may hold goods from classes that are no longer
    // listed, so it is returned as it is and not rebuilt from the grid.
    if (multiGoods() && !Picked.isEmpty()) {
        Chosen = true;
        accept();
        return;
    }
    if (marked.size() > 1) {
        // Without ticks the rows marked in the grid are the choice. Picked is emptied first so
        // that only these rows are returned.
        Picked.clear();
        for (int r : marked) {
            Picked.append(TBaseRecord());
            copyRecord(linkCell(lRecNo, r).toInt(), Picked.last());
        }
        Chosen = true;
        accept();
        return;
    }
    if (self.isEmpty())
        return;
    // A combo goods is asked for its number of packages and comes back as its parts.
    const bool combo = Kind == QLatin1Char('P') && linkCell(lCombo, row) == QLatin1String("1");
    double packages = 1;
    if (combo) {
        QString typed;
        // Leaving the number box without confirming returns to the list; nothing has been changed
        // at this point.
        if (InputNumberBox(0, QStringLiteral("提示"), QStringLiteral("请输入套餐数量？"), typed) != 1)
            return;
        packages = ParseFloat(typed);
    }
    // Services are sold, never bought or moved between stocks.
    if (linkCell(lService, row) == QLatin1String("1") && !IsServiceGoodsBillType(BillType)) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("只有销售类单据才能选择劳务商品!"), QStringLiteral("myok"), answer,
                        QStringLiteral("stop"));
        return;
    }
    Picked.clear();
    if (combo) {
        Picked = comboParts(self, MainGrid->GetGridCell(3, row), packages);
    } else {
        Picked.append(TBaseRecord());
        copyRecord(linkCell(lRecNo, row).toInt(), Picked.last());
    }
    Chosen = true;
    // Only a single choice from a pick opened at the top class is remembered, so walks below a
    // class named by the caller do not disturb the slot.
    if (RootClassID == kRoot && RememberSlot >= 0) {
        TWareRember& r = wareRember()[size_t(RememberSlot)];
        // NodeIndex runs one higher than Level: 3 is stored as level 2. The clamp keeps the result
        // inside the five places of the arrays it indexes next.
        r.Level = std::clamp(linkCell(lNodeIndex, row).toInt() - 1, 0, int(ClassPath.size()) - 1);
        LevelRow[size_t(r.Level)] = row;
        LevelTopRow[size_t(r.Level)] = MainGrid->TopRow();
        r.SelfID = self;
        r.ClassID = linkCell(lParentID, row);
        r.ClassPath = ClassPath;
        r.Rows = LevelRow;
        r.TopRows = LevelTopRow;
    }
    accept();
}

namespace {

// The table whose per-record rights an addition is checked against.
QString addRightsTable(QChar kind)
{
    // A kind without an entry yields an empty name, for which tbAddClick skips the check per
    // record.
    static const QHash<QChar, QString> tables{{'A', "AAAAAAC"}, {'B', "AAAAABY"}, {'C', "AAAAACG"}, {'E', "AAAAADG"},
                                              {'F', "AAAAACL"}, {'K', "AAAAAEO"}, {'M', "AAAAADA"}, {'O', "AAAAADI"},
                                              {'P', "AAAAAFT"}};
    return tables.value(kind);
}

} // namespace

QString TfrmSelectBasic::GetOwnClassID(const QString& table, const QString& selfId)
{
    // A class owns itself, an entry its parent.
    TClientDataSet ds;
    ds.RemoteServer = BasicDataSet->RemoteServer ? BasicDataSet->RemoteServer : (DataModule1 ? &DataModule1->ComConnect : nullptr);
    const QString id = sqlText(selfId);
    // The inner query picks the id itself when the record has entries below it and its parent
    // otherwise; the outer one confirms that this class exists. For an entry 0000100002 below
    // 00001 the result is 00001. Anything but exactly one row falls back to the top class.
    const QString sql = QStringLiteral("SELECT [SelfID] FROM ") + table + QStringLiteral(" WHERE [SelfID] = ") +
                        QStringLiteral("(SELECT CASE WHEN [NodeSum] <> 0 THEN ") + id + QStringLiteral(" ELSE [ParentID] END ") +
                        QStringLiteral("FROM ") + table + QStringLiteral(" WHERE [SelfID] = ") + id + QLatin1Char(')');
    if (table.isEmpty() || PrepareSQLInto(ds, sql) < 0 || !ds.Active() || ds.RecordCount() != 1)
        return kRoot;
    ds.First();
    return str(ds, "SelfID").trimmed();
}

void TfrmSelectBasic::tbAddClick()
{
    if (Kind == QLatin1Char('A') && RootClassID == QLatin1String("0000100004") && CurrentID.isEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("不能在当前目录增加银行，请进入全部银行存款合计里增加！"),
                        QStringLiteral("myok"), answer, QStringLiteral("stop"));
        return;
    }
    // Decides the mode letter given to the edit form further down: 'A' when the list had records
    // and 'F' when it was empty.
    const int rows = BasicDataSet->Active() ? BasicDataSet->RecordCount() : 0;
    const QString table = addRightsTable(Kind);
    // A nonzero result means the right is missing, the reverse of CheckRight, which returns true
    // when the right is held.
    if (!table.isEmpty() && CheckBasicInfoRecordRight(table, CurrentID, 1)) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("系统使用了基本信息权限管理，你没有增加该信息的权限！"),
                        QStringLiteral("myok"), answer);
        return;
    }
    const int row = MainGrid->Row();
    // Where the new record goes: at the current row, else at the first row, else in the open
    // class, else at the top. The steps are needed because an empty list has no row to offer an
    // id.
    QString position = row > 0 ? linkCell(lSelfID, row) : QString();
    if (position.trimmed().isEmpty())
        position = linkCell(lSelfID, 1);
    if (position.trimmed().isEmpty())
        position = !ListClassID.isEmpty() && ListClassID != kRoot ? ListClassID : kRoot;
    const int recNo = row > 0 ? linkCell(lRecNo, row).toInt() : 0;
    const int mode = Kind == QLatin1Char('P') && (SelectFlags & 0x0400) ? 1 : FilterMode;
    QString newId;
    if (!EditBasicInfoRecord(this, position, 0, Kind, rows > 0 ? QLatin1Char('A') : QLatin1Char('F'), {}, recNo, newId, mode,
                             edtFiltrValue->text()))
        return;
    // A recharge scheme added here is not listed again.
    if (Kind == QLatin1Char('7'))
        return;
    BasicDataSet->Close();
    // Lists tied to a goods or to positions reload the same class. The others list the class that
    // CurrentID belongs to, which GetOwnClassID looks up.
    const bool lots = (Kind == QLatin1Char('K') && !LinkExtra.isEmpty()) || (Kind == QLatin1Char('O') && UsePos);
    listClass(lots ? ListClassID : GetOwnClassID(GetBasicInfoTable(Kind), CurrentID));
    FillSelectGrid();
    if (MainGrid->RowCount() > 1)
        MainGrid->SetRow(1);
    MainGrid->setFocus();
}

void TfrmSelectBasic::tbEditClick()
{
    // Logged before the row is examined, so a click without a record leaves an entry too.
    WriteWorkLog(windowTitle(), tbEdit->text(), GetUserName() + tbEdit->text());
    const int row = MainGrid->Row();
    const QString self = row > 0 ? linkCell(lSelfID, row) : QString();
    if (self.isEmpty())
        return;
    // For goods with bit 0x0400 the record opens in mode 1 whatever the filter mode, as tbAddClick
    // does when it adds one.
    OpenBasicInfoFromBill(this, Kind, self, Kind == QLatin1Char('P') && (SelectFlags & 0x0400) ? 1 : FilterMode);
}

void TfrmSelectBasic::tbDistributionClick()
{
    const int row = MainGrid->Row();
    const QString self = row > 0 ? linkCell(lSelfID, row) : QString();
    if (!self.isEmpty())
        ViewWareStockByPosition(StockID, self, MainGrid->GetGridCell(3, row), CompanyID);
}

void TfrmSelectBasic::tbColorSizeClick()
{
    const int row = MainGrid->Row();
    // The call wants somewhere to put the entered cells and their total; both are dropped here, so
    // nothing from that window reaches the choice.
    std::shared_ptr<ycb::bills::ColorSizeMatrix> cells;
    double total = 0;
    InputColorSizeQuantity(QLatin1Char('W'), 3, row > 0 ? linkCell(lSelfID, row) : QString(), StockID, QString(), 0, cells, total);
}

void TfrmSelectBasic::UpdateClassButton(int row)
{
    // Only an entry can be turned into a class, so the button is off on blank rows and on rows
    // that already are classes.
    const bool entry = row > 0 && !linkCell(lRecNo, row).trimmed().isEmpty() &&
                       !MainGrid->GetGridCell(0, row).contains(QStringLiteral("↓"));
    tbClass->setEnabled(entry);
}

void TfrmSelectBasic::tbClassClick()
{
    WriteWorkLog(windowTitle(), tbClass->text(), GetUserName() + tbClass->text());
    const int row = MainGrid->Row();
    const QString self = row > 0 ? linkCell(lSelfID, row) : QString();
    if (self.isEmpty())
        return;
    // Five levels of five characters: an entry of the fifth level cannot hold others.
    if (self.size() / 5 > 4 || MainGrid->GetGridCell(0, row).contains(QStringLiteral("↓")))
        return;
    if (CheckBasicInfoRecordRight(TableName, self, 1)) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("系统使用了基本信息权限管理，你没有分类该信息的权限！"),
                        QStringLiteral("myok"), answer);
        return;
    }
    // The server step comes first and the form for the first record below the entry opens only if
    // it succeeded. ShowResultCodeMessage reports a failure itself, so nothing more is said here.
    const int made = ResultCode(CallServer(1068, {selectUserId(Kind, SelectFlags), CompanyID, QString(Kind), self, 0}));
    if (!ShowResultCodeMessage(made))
        return;
    QString newId;
    if (!EditBasicInfoRecord(this, self, 1, Kind, QLatin1Char('S'), {}, 0, newId, 0, edtFiltrValue->text()))
        return;
    // The list moves into the new class. UpdateClassButton has to follow the fill, as it reads the
    // row mark, and a visible tree is rebuilt because it lacks the new class.
    ListClassID = self;
    BasicDataSet->Close();
    listClass(self);
    FillSelectGrid();
    UpdateClassButton(1);
    if (TreeView->isVisible())
        fillTree(kRoot, self);
}

bool TfrmSelectBasic::HasTree() const
{
    return QStringLiteral("ABCEFKOPW").contains(Kind);
}

void TfrmSelectBasic::LoadTree()
{
    m_treeReady = false;
    // The client setting is stored under the window title, so the title must be final by now;
    // LoadFirstList sees to that through SetupCaptionAndRights.
    const bool shown = HasTree() && !LookSettings().NoBaseTree &&
                       ReadClientIni(windowTitle(), QStringLiteral("True"), QStringLiteral("TreeViewConfig")) == QLatin1String("True");
    TreeView->setVisible(shown);
    if (shown)
        fillTree(RootClassID.isEmpty() ? kRoot : RootClassID, ListClassID);
}

void TfrmSelectBasic::fillTree(const QString& rootId, const QString& selectId)
{
    // The tree has its own dataset: the list's rows stay where the grid's record numbers point.
    TClientDataSet tree;
    tree.RemoteServer = BasicDataSet->RemoteServer ? BasicDataSet->RemoteServer : (DataModule1 ? &DataModule1->ComConnect : nullptr);
    m_treeReady = false;
    FillClassTree(*TreeView, tree, rootId, Kind, selectId);
    m_treeReady = true;
}

void TfrmSelectBasic::TimerTreeTimer()
{
    TimerTree->stop();
    QTreeWidgetItem* node = TreeView->currentItem();
    if (TreeView->isVisible() && node) {
        const TTreeIDRec rec = TfrmBaseQueryForm::TreeRecord(node);
        if (!rec.SelfID.isEmpty()) {
            CurrentID = rec.SelfID;
            ListClassID = rec.SelfID;
            // Counts the ancestors of the node to get its level: a node with two above it is at
            // level 2. Opening classes and going up again continue from there, within the five
            // places of ClassPath.
            int level = 0;
            for (QTreeWidgetItem* n = node->parent(); n; n = n->parent())
                ++level;
            Level = std::min(level, int(ClassPath.size()) - 1);
            ClassPath[size_t(Level)] = rec.SelfID;
            listClass(rec.SelfID);
            FillSelectGrid();
            if (MainGrid->RowCount() > 1)
                MainGrid->SetRow(1);
        }
    }
    UpdateClassButton(MainGrid->Row());
    TreeView->setToolTip(ClassTreePath(*TreeView));
}

TBaseArray TfrmSelectBasic::comboParts(const QString& comboId, const QString& comboName, double packages)
{
    TBaseArray parts;
    TClientDataSet ds;
    ds.RemoteServer = BasicDataSet->RemoteServer ? BasicDataSet->RemoteServer : (DataModule1 ? &DataModule1->ComConnect : nullptr);
    // The result is not examined: parts that cannot be prepared make an empty choice.
    PullPrepared(ds, QStringLiteral("QueryProvider"),
                 [&] { return ResultCode(CallServer(3073, {GetUserID(), GetCompanyID(), comboId, 0})); });
    if (!ds.Active())
        return parts;
    // A listing without rates counts each part in its base unit. A rate of zero is treated the
    // same, so the rate in the record is never zero.
    const bool hasRate = ds.FindField(QStringLiteral("UnitRate")) != nullptr;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        TBaseRecord r;
        r.SelfID = str(ds, "WareID").trimmed();
        r.CodeName = str(ds, "PCodeName");
        r.LongName = str(ds, "PLongName");
        r.UnitID = str(ds, "UnitID");
        r.UnitName = str(ds, "UnitName");
        r.UnitRate = hasRate && real(ds, "UnitRate") != 0 ? real(ds, "UnitRate") : 1;
        r.UnitRowNumber = r.UnitRate > 1 ? 1 : 0;
        r.IsComboLine = 1;
        // With 2 pieces per package, 3 packages and a price of 5, the part gets quantity 6 and
        // amount 30. The price stays per piece.
        r.ComboQuantity = real(ds, "Quantity") * packages;
        r.ComboPrice = real(ds, "Price");
        r.ComboAmount = r.ComboQuantity * r.ComboPrice;
        r.ComboName = comboName;
        ycb::CutToCapacity(r);
        parts.append(r);
    }
    return parts;
}

bool TfrmSelectBasic::HasBasicInfoRights() const
{
    const QString user = selectUserId(Kind, SelectFlags);
    const QString table = GetBasicInfoTable(Kind);
    // The administrator, and kinds without a rights table, are never restricted, so no query is
    // made for them.
    if (user == kRoot || table.isEmpty())
        return false;
    // Any record right kept for the operator on the kind restricts what he may see.
    TClientDataSet ds;
    ds.RemoteServer = BasicDataSet->RemoteServer ? BasicDataSet->RemoteServer : (DataModule1 ? &DataModule1->ComConnect : nullptr);
    return PrepareSQLInto(ds, QStringLiteral("SELECT PersonID FROM AAAAAAM WHERE PersonID = ") + sqlText(user) +
                                  QStringLiteral(" AND TableName = ") + sqlText(table)) >= 0;
}

void TfrmSelectBasic::tbAllClick()
{
    // Choosing everything would get around limits set on single records, so an operator with such
    // limits is refused and stays in the list.
    if (HasBasicInfoRights()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("系统使用了基本信息权限管理，你没有查看全部基本信息的权限！"),
                        QStringLiteral("myok"), answer);
        return;
    }
    FillAllRecord();
    Chosen = true;
    accept();
}

void TfrmSelectBasic::tbChooesClick()
{
    const int row = MainGrid->Row();
    const QString self = row > 0 ? linkCell(lSelfID, row) : QString();
    if (self.isEmpty() || !MainGrid->GetGridCell(0, row).endsWith(QStringLiteral("↓")))
        return;
    // Returns the class itself as the choice, where tbSelectClick would open it. Entries are
    // refused above, so this button yields nothing but classes.
    Picked = {TBaseRecord()};
    copyRecord(linkCell(lRecNo, row).toInt(), Picked.first());
    Chosen = true;
    accept();
}

void TfrmSelectBasic::FillAllRecord()
{
    static const QHash<QChar, QString> names{
        {'A', "全部科目"}, {'W', "全部科目"}, {'B', "往来单位"}, {'C', "分类客户"}, {'E', "管理员"},
        {'F', "运输单位"}, {'I', "全部单据"}, {'K', "全部仓库"}, {'P', "库存商品"}, {'Q', "全部序列号"}};
    // "All" is returned as a single record whose id is the top class, with a name for display and
    // no other fields. A kind that is neither in the list of letters nor in the table gets an
    // empty name.
    TBaseRecord all;
    all.SelfID = kRoot;
    if (QStringLiteral("12347DGLRSTUZ").contains(Kind))
        all.LongName = QStringLiteral("全部资料");
    else if (Kind == QLatin1Char('O'))
        all.LongName = QStringLiteral("全部") + GetSysParam(QStringLiteral("PosName"), QStringLiteral("货位"));
    else
        all.LongName = names.value(Kind);
    Picked = {all};
}

void TfrmSelectBasic::keyPressEvent(QKeyEvent* event)
{
    // Handled before QDialog sees it, which would close the window on Escape at any level. Here it
    // goes up one class and closes only at the top.
    if (event->key() == Qt::Key_Escape) {
        GoUpLevel();
        return;
    }
    // The key follows the button, so it cannot add where the flags hide it or the rights disable
    // it. It is used up in either case.
    if (event->key() == Qt::Key_Insert) {
        if (tbAdd->isVisible() && tbAdd->isEnabled())
            tbAddClick();
        return;
    }
    // The function keys pick a filter by position: F1 is index 0 and F3 index 2, the filter by
    // full name. Keys beyond the filters of the kind go on to QDialog.
    const int fn = event->key() - Qt::Key_F1;
    if (fn >= 0 && fn < 24 && fn < cbxFiltr->count()) {
        cbxFiltr->setCurrentIndex(fn);
        edtFiltrValue->setFocus();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Asks the server for the one record the text stands for and takes it without a window. False
// means the normal list should open, not that something failed. Serial numbers always go through
// the list.
bool TfrmSelectBasic::TakeExactMatch(const QString& table, const QString& text, TBaseArray& picks, QChar mode)
{
    if (Kind == QLatin1Char('Q') || table.isEmpty())
        return false;
    // BasicDataSet receives the answer, and a filter left on it could hide the found record from
    // the tests below.
    BasicDataSet->SetFilter(QString());
    auto lookup = [&] {
        return PullPrepared(AttachToServer(*BasicDataSet), kPickerProvider, [&] {
            return ResultCode(CallServer(1081, {selectUserId(Kind, SelectFlags), CompanyID, table, QString(mode), text,
                                                FilterMode, StockID, 0}));
        });
    };
    // Three codes count as a match. The two large ones also tell what the text matched, which
    // decides below where it is kept in the record.
    auto found = [](int code) { return code == 1 || code == 999999979 || code == 999999956; };
    int result = lookup();
    if (!found(result)) {
        // Only a partner typed as a mobile number may be created on the spot. After that the
        // lookup runs again, so the choice is the record as the server gives it and not one put
        // together here.
        if (Kind != QLatin1Char('B') || !IsMobileNumber(text.trimmed()))
            return false;
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("没有查询到该手机客户，是否新增！"),
                        QStringLiteral("myokcancel"), answer);
        if (answer != QLatin1String("myok") || !createPartnerFromMobile(text.trimmed()))
            return false;
        result = lookup();
        if (!found(result))
            return false;
    }
    if (!BasicDataSet->Active() || BasicDataSet->IsEmpty())
        return false;
    BasicDataSet->First();
    // Combo goods and services outside the service bills go through the window.
    if (Kind == QLatin1Char('P')) {
        // A combo has to be asked for its number of packages, which only tbSelectClick does.
        if (num(*BasicDataSet, "IsComboWare") == 1)
            return false;
        if (num(*BasicDataSet, "IsServiceWare") == 1 && !IsDirectServiceBillType(BillType))
            return false;
    }
    TBaseRecord rec;
    fillRecord(*BasicDataSet, Kind, BillType, rec);
    // The text matched a serial number or a batch, so it is noted in the record; otherwise the
    // bill would get the goods without the number the user typed.
    if (result == 999999979)
        rec.SerialNo = text;
    else if (result == 999999956)
        rec.BlockNumber = text;
    picks = {rec};
    Chosen = true;
    return true;
}

// A name typed in full names the one listed record of that name: it is the choice, as a typed
// code is, and no window opens. Several of that name, or a class, go through the window.
bool TfrmSelectBasic::TakeTheOneNamed(const QString& text)
{
    const QString name = text.trimmed();
    if (name.isEmpty() || !BasicDataSet->Active() || !BasicDataSet->FindField(QStringLiteral("LongName")))
        return false;
    const bool classes = BasicDataSet->FindField(QStringLiteral("NodeSum")) != nullptr;
    int found = 0;
    TBaseRecord rec;
    // Stops at the second match, since two are enough to leave the choice to the user. Case and
    // outer blanks are ignored in the comparison. Only rows already in the dataset are looked at.
    for (BasicDataSet->First(); !BasicDataSet->Eof() && found < 2; BasicDataSet->Next()) {
        if (str(*BasicDataSet, "LongName").trimmed().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (classes && num(*BasicDataSet, "NodeSum") != 0)
            return false;
        if (Kind == QLatin1Char('P') && (num(*BasicDataSet, "IsComboWare") == 1 ||
                                         (num(*BasicDataSet, "IsServiceWare") == 1 && !IsDirectServiceBillType(BillType))))
            return false;
        // The record is copied while the dataset still stands on it; the walk goes on to look for
        // a second one.
        if (++found == 1)
            fillRecord(*BasicDataSet, Kind, BillType, rec);
    }
    if (found != 1)
        return false;
    Picked = {rec};
    Chosen = true;
    return true;
}

// The partner of a typed mobile number: filed under PhoneCreateClientID, the number serving as
// its name, code, telephone and mobile number.
bool TfrmSelectBasic::createPartnerFromMobile(const QString& mobile)
{
    QString parent = GetSysParam(QStringLiteral("PhoneCreateClientID"), QString()).trimmed();
    if (parent.isEmpty())
        parent = kRoot;
    // The values go by position, with empty text as the default. The positions set to 0 below are
    // numbers, so both loops have to stay in step with what the server call expects.
    QVariantList a(48, QString());
    a[0] = GetUserID();
    a[1] = GetCompanyID();
    a[2] = AppInfo().IndustryCode;
    a[3] = 0;
    a[4] = parent;
    a[5] = QStringLiteral("AAAAABY");
    for (int i = 6; i <= 10; ++i)
        a[i] = mobile;
    for (int i : {19, 20, 21, 22, 25, 30, 31, 32, 33, 34, 35, 36, 37, 38, 41, 44})
        a[i] = 0;
    a[24] = ycb::GetPinYinCode(mobile);
    QString newId;
    return SrvSaveBasicRecord(1001, a, newId) >= 0;
}

// The whole course of a pick, true when there is a choice in Picked. It tries without a window
// first: a new record, then an exact match, then a single record of the typed name. Inidata and
// the context members must be set before.
bool TfrmSelectBasic::RunSelectDialog()
{
    // A new record first: it is the choice, and no window opens. The bills' several-goods pick
    // (Ctrl+Insert) sends this bit with the multi-select one: that list opens.
    if ((SelectFlags & 0x0800) && !(SelectFlags & 0x0020)) {
        QString newId;
        if (!EditBasicInfoRecord(this, kRoot, 0, Kind, QLatin1Char('F'), {}, 0, newId, FilterMode, QString()) ||
            newId.trimmed().isEmpty())
            return false;
        // The new record is read back by its id with mode '9', so it is filled in the same way as
        // any other choice.
        return TakeExactMatch(TableName, newId.trimmed(), Picked, QLatin1Char('9'));
    }
    if (TakeExactMatch(TableName, SearchText, Picked, SearchMode))
        return true;
    // The columns must stand before the first fill writes into them. The tree follows the list
    // because it marks ListClassID, which the first list may have moved to the remembered class.
    // FormShow comes last, as it searches the filled rows.
    SetupColumns();
    LoadFirstList();
    if (TakeNamed && TakeTheOneNamed(SearchText))
        return true;
    LoadTree();
    UpdateClassButton(1);
    FormShow();
    // The list has the keys: Enter takes its row, typing goes on into the search edit.
    m_listedText = edtFiltrValue->text();
    MainGrid->setFocus();
    ExecModal(*this);
    FormClose();
    return Chosen;
}

namespace {
// The kind's letter is appended, as in SELECT_LEFT_P, so each kind keeps its own place and size.
const char* const kGeometryKeys[] = {"SELECT_LEFT_", "SELECT_TOP_", "SELECT_WIDTH_", "SELECT_HEIGHT_"};
}

void TfrmSelectBasic::FormShow()
{
    // The present geometry is the default for values never saved. Text that is no number counts as
    // 0, which the minimum below turns into a usable size: such a width becomes 200.
    const int current[] = {x(), y(), width(), height()};
    int v[4];
    for (int i = 0; i < 4; ++i) {
        const QString text = ReadClientIni(QLatin1String(kGeometryKeys[i]) + Kind, QString::number(current[i]),
                                           QStringLiteral("ClientConfig"));
        bool ok = false;
        v[i] = text.trimmed().toInt(&ok);
        if (!ok)
            v[i] = 0;
    }
    move(v[0], v[1]);
    resize(std::max(v[2], 200), std::max(v[3], 150));
    // The row is looked for only when the list was opened by browsing from the top; after a search
    // the remembered record must not pull the user away from the first match.
    if (!SysOption(22) || !(SelectFlags & 0x0004) || RootClassID != kRoot || !ListedFromRoot || RememberSlot < 0)
        return;
    const TWareRember& r = wareRember()[size_t(RememberSlot)];
    if (r.SelfID.isEmpty() || r.Level < 0)
        return;
    for (int row = 1; row < MainGrid->RowCount(); ++row)
        if (linkCell(lSelfID, row) == r.SelfID) {
            const int top = r.TopRows[size_t(std::min(r.Level, 4))];
            if (top > 0)
                MainGrid->SetTopRow(top);
            MainGrid->SetRow(row);
            return;
        }
}

void TfrmSelectBasic::tbJobClick()
{
    if (Kind != QLatin1Char('O') || !UsePos || LinkID.isEmpty())
        return;
    // The caption serves as the state. A click on 库存 sets FilterMode to 1 and shows 全部, and the
    // next click reverses both. The open class is listed again, so the user stays where he was.
    if (tbJob->text() != QStringLiteral("全部")) {
        tbJob->setText(QStringLiteral("全部"));
        FilterMode = 1;
    } else {
        tbJob->setText(QStringLiteral("库存"));
        FilterMode = 0;
    }
    listClass(ListClassID);
    FillSelectGrid();
    if (MainGrid->RowCount() > 1)
        MainGrid->SetRow(1);
}

void TfrmSelectBasic::FormClose()
{
    // Read after the modal run, when the user's last move and resize are in. The order matches
    // kGeometryKeys, which FormShow uses to read the values back.
    const int current[] = {x(), y(), width(), height()};
    for (int i = 0; i < 4; ++i)
        WriteClientIni(QLatin1String(kGeometryKeys[i]) + Kind, QString::number(current[i]), QStringLiteral("ClientConfig"));
}

namespace {

// Maps the caller's mode to one the dialog knows. A blank leaves it to the options: with option 5
// on and 20 off it becomes '1', with both on '8', with option 5 off '2'. Modes it does not know,
// such as '7', become '0' and open a class.
QChar resolveSearchMode(QChar mode)
{
    if (mode == kNameTyped)
        return QLatin1Char('2');
    if (mode == QLatin1Char(' '))
        return SysOption(5) ? (SysOption(20) ? QLatin1Char('8') : QLatin1Char('1')) : QLatin1Char('2');
    if (mode == QLatin1Char('8') || (mode >= QLatin1Char('0') && mode <= QLatin1Char('6')))
        return mode;
    return QLatin1Char('0');
}

} // namespace

// Runs one pick from start to end and returns whether something was chosen; picks is left
// untouched when nothing was. The context members are set before Inidata and the run, because the
// columns and each server call read them. An empty company means the current one.
bool SelectBasic(QChar kind, QChar searchMode, const QString& searchText, const QString& rootClassId,
                 const QString& stockId, int billType, quint16 selectFlags, TBaseArray& picks, int filterMode,
                 const QString& linkId, const QString& linkExtra, const QString& linkExtra2, const QString& companyId)
{
    TfrmSelectBasic dlg;
    dlg.FilterMode = filterMode;
    dlg.BillType = billType;
    dlg.LinkID = linkId;
    dlg.LinkExtra = linkExtra;
    dlg.LinkExtra2 = linkExtra2;
    dlg.CompanyID = companyId.isEmpty() ? GetCompanyID() : companyId;
    // Tested on the original mode, because resolveSearchMode turns a typed name into the ordinary
    // name search '2' and the difference would be lost.
    dlg.TakeNamed = searchMode == kNameTyped;
    // Bit 0x0001 offers adding and 0x0004 allows the return to the last position, so both hold for
    // each pick made through this function.
    dlg.Inidata(kind, resolveSearchMode(searchMode), searchText, rootClassId, stockId, selectFlags | 0x0005);
    const bool chosen = dlg.RunSelectDialog();
    if (chosen) {
        // Fields the dialog does not fill keep what the caller's element held.
        const qsizetype n = dlg.Picked.size();
        // Resizing keeps the elements that already exist. If the caller passes one element and
        // three are chosen, the first keeps its size, dates and position, and the other two have
        // defaults there.
        picks.resize(n);
        for (qsizetype i = 0; i < n; ++i) {
            const TBaseRecord& from = dlg.Picked[i];
            TBaseRecord& to = picks[i];
            // Copied before the assignment below overwrites the element, since the listed fields
            // are then put back from it.
            const TBaseRecord kept = to;
            to = from;
            to.SizeID = kept.SizeID;
            to.UdiWareCode = kept.UdiWareCode;
            to.ProduceDate = kept.ProduceDate;
            to.OverdueDate = kept.OverdueDate;
            to.PositionID = kept.PositionID;
            to.HasUdiCode = kept.HasUdiCode;
            to.UdiCode = kept.UdiCode;
        }
    }
    dlg.BasicDataSet->SetFilter(QString());
    dlg.BasicDataSet->SetFiltered(false);
    dlg.BasicDataSet->Close();
    return chosen;
}

void InstallSelectBasic()
{
    // The short form for callers that need only an id and a name. Bill type 0 makes fillRecord
    // leave out units and prices for goods. The two output strings are written only after a
    // choice.
    SetSelectBasicHandler([](QChar kind, QChar mode, const QString& text, int filter, QString& selfId, QString& name) {
        TBaseArray picks;
        if (!SelectBasic(kind, mode, text, kRoot, QString(), 0, 0x0001, picks, filter) || picks.isEmpty())
            return false;
        selfId = picks.first().SelfID;
        name = picks.first().LongName;
        return true;
    });
    // The form for callers that want whole records. It differs in passing on the caller's flags
    // and root, with an empty root meaning the top class.
    SetSelectBasicRecordsHandler([](QChar kind, QChar mode, const QString& text, const QString& root, quint16 flags,
                                    int filter, TBaseArray& picks) {
        return SelectBasic(kind, mode, text, root.isEmpty() ? kRoot : root, QString(), 0, flags, picks, filter);
    });
}
