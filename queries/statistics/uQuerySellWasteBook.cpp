/*
 * Shows the bill lines of a period as a sales, purchase or order journal, one window class serving
 * all three through Kind. ShowSellWasteBook restores the two check boxes, sets Kind and starts the
 * base form's ShowQuery; the overrides supply the columns, the condition, the rows and the marks
 * on filled rows. DefineColumns builds the layout from the tables below, and fixed column numbers
 * in it and in AfterFillGrid count on the order of those tables. Rows come first screen first, so
 * red marks are set both while filling and when the rest arrives.
 */
#include "queries/statistics/uQuerySellWasteBook.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "forms/UnitDisplay.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/stock/StockReportCommon.h"
#include "queries/stock/uFilterSelectType.h"

#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace wastebook {
namespace {

constexpr int kSrvTradeJournal = 1256;

// One entry of a column table. DefineColumns copies caption and field into a TQueryColumn and
// turns the type letter into a data type and a control type.
struct Col {
    const char* caption;
    const char* field;
    char type; // q qty, p price, d discount, r rate, a amount, ' ' text
};

// Columns 0 to 37 of every journal.
const Col kCommon[] = {
    {"行号", "", ' '},
    {"单头|单据编号", "Number", ' '},
    {"单头|单据日期", "Date", ' '},
    {"单头|单据类型", "BillTypeName", ' '},
    {"单头|仓库", "StockName", ' '},
    {"单头|经手人", "PersonName", ' '},
    {"单头|部门", "BranchName", ' '},
    {"", "ClientCode", ' '},
    {"", "ClientName", ' '},
    {"单位信息|单位电话", "Telephone", ' '},
    {"单位信息|移动电话", "MovePhone", ' '},
    {"单位信息|联系人", "Linkman", ' '},
    {"单位信息|单位地址", "Address", ' '},
    {"单位信息|单位地区", "AreaName", ' '},
    {"单位信息|结算单位编号", "PayeeCode", ' '},
    {"单位信息|结算单位名称", "PayeeName", ' '},
    {"商品信息|商品编号", "CodeName", ' '},
    {"商品信息|商品名称", "LongName", ' '},
    {"商品信息|规格", "Standard", ' '},
    {"商品信息|型号", "WareType", ' '},
    {"商品信息|条码", "BarCode", ' '},
    {"商品信息|供应商", "SupplierName", ' '},
    {"商品信息|品牌", "BrandName", ' '},
    {"商品信息|基本单位", "UnitName0", ' '},
    {"明细数据|数量", "Quantity", 'q'},
    {"明细数据|辅助数量", "ChUnitQuantity", ' '},
    {"明细数据|参考单位比率", "ReferUnitRate", 'q'},
    {"明细数据|参考数量", "ReferQuantity", 'q'},
    {"明细数据|单价", "Price", 'p'},
    {"明细数据|金额", "SumTo", 'a'},
    {"明细数据|折扣", "Discount", 'd'},
    {"明细数据|折后单价", "DiscountPrice", 'p'},
    {"明细数据|折后金额", "DiscountSumTo", 'a'},
    {"明细数据|税率", "Tax", ' '},
    {"明细数据|含税单价", "TaxPrice", 'p'},
    {"明细数据|含税金额", "TaxSumTo", 'a'},
    {"明细数据|零售价", "PriceRetail", 'p'},
    {"明细数据|零售金额", "RetailSumTo", 'a'},
};

// The profit columns of the sales and order journals (38 to 42), left out in the colour/size modes.
const Col kProfit[] = {
    {"明细数据|成本", "CostSumTo", 'a'},
    {"明细数据|利润", "Profit", 'a'},
    {"明细数据|毛利率％", "ProfitRate", 'r'},
    {"明细数据|利润提成", "ProfitSumBounty", 'a'},
    {"明细数据|销售提成", "SaleSumBounty", 'a'},
};

// These follow the receivable or payable column, so their numbers vary: 44 to 48 in a sales
// journal with profit columns, 39 to 43 in a purchase journal or in the colour/size modes.
const Col kBatch[] = {
    {"批次详情|生产日期", "ProduceDate", ' '}, {"批次详情|保质期", "OverdueDate", ' '}, {"批次详情|批号", "BlockNumber", ' '},
    {"批次详情|批号I", "GermNumber", ' '},     {"批次详情|批号II", "InspectNO", ' '},
};

// Gives the six captions for the measure fields. Just the wording depends on the mode:
// DefineColumns ties the same six fields to them in this order, so each list must have six
// entries. A mode other than 2, 3 or 4 gets the plain list.
QStringList measureCaptions(int mode)
{
    const char* const* c;
    static const char* const scale[] = {"电子称|毛重", "电子称|皮重", "电子称|扣率％", "电子称|扣重　", "电子称|自定义一", "电子称|自定义二"};
    static const char* const stuff[] = {"材料|材料数量", "材料|损耗I", "材料|损耗II", "材料|颜色　", "材料|自定义一", "材料|自定义二"};
    static const char* const copies[] = {"长宽高|长度", "长宽高|宽度", "长宽高|高度", "长宽高|份数", "长宽高|自定义一", "长宽高|自定义二"};
    static const char* const plain[] = {"长宽高|长度", "长宽高|宽度", "长宽高|高度", "长宽高|颜色　", "长宽高|自定义一", "长宽高|自定义二"};
    c = mode == 2 ? scale : mode == 3 ? stuff : mode == 4 ? copies : plain;
    QStringList out;
    for (int i = 0; i < 6; ++i)
        out << QString::fromUtf8(c[i]);
    return out;
}

// What differs between the journals: window title, the letter sent to the server, the two partner
// captions and the bill types offered.
struct KindDef {
    const char* title;
    char letter;
    const char* partnerCode;
    const char* partnerName;
    // Pairs of combo text and type number, the first being 0 for all types. An initializer_list
    // does not own its elements: they live as long as the static table in kindDef, so a KindDef
    // should be used by reference to that table.
    std::initializer_list<std::pair<const char*, int>> types;
};

// Kinds 1 to 3 take the entries 0 to 2. Others are clamped, so a Kind still 0 reads the sales
// entry instead of memory before the table.
const KindDef& kindDef(int kind)
{
    static const KindDef defs[] = {
        {"销售流水报表", 'S', "单位信息|客户编号", "单位信息|客户名称",
         {{"全部销售类", 0}, {"销售出库单", 115}, {"销售退货单", 116}, {"借转销售单", 166}, {"委托结算单", 152}, {"销售换货单", 120},
          {"销售组合单", 121}, {"配送出库单", 226}, {"配送出库退货单", 227}}},
        {"进货流水报表", 'B', "单位信息|供应商编号", "单位信息|供应商名称",
         {{"全部进货类", 0}, {"进货入库单", 112}, {"进货退货单", 113}, {"进货换货单", 119}, {"借转进货单", 163}, {"受托代销结算单", 156},
          {"配送入库单", 224}, {"配送入库退货单", 225}}},
        {"订货流水报表", 'O', "单位信息|往来单位编号", "单位信息|往来单位名称",
         {{"全部销售类", 0}, {"进货询价单", 105}, {"进货计划单", 106}, {"进货订货单", 111}, {"销售报价单", 107}, {"销售订货单", 114}}},
    };
    return defs[qBound(1, kind, 3) - 1];
}

// One setting per journal, such as ManyUnits_WasteBook_2 for purchases; reading and writing both
// go through here, so the names cannot drift apart.
QString manyUnitsParam(int kind) { return QStringLiteral("ManyUnits_WasteBook_") + QString::number(kind); }

} // namespace
} // namespace wastebook

using namespace wastebook;

TfrmQuerySellWasteBook::TfrmQuerySellWasteBook(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQuerySellWasteBook"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("销售流水报表"));
    QueryOptions = qoAskCondition;
    UseToolItems(*this, {{"tbDetail", "查看单据", [this] { tbDetailClick(); }},
                         {"tbQuery", "查询条件", [this] { tbQueryClick(); }},
                         {"tbPicture", nullptr, [this] { tbPictureClick(); }},
                         {"tbRefresh", nullptr, {}},
                         {"tbExit", "退出", [this] { close(); }}});
    auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout());
    // Places each widget before the layout's last item, so the title bar shows them in the order
    // of the calls below.
    const auto add = [&](QWidget* w) {
        if (title)
            title->insertWidget(title->count() - 1, w);
    };
    const auto label = [&](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), pnlTitle);
        l->setObjectName(QLatin1String(name));
        add(l);
        return l;
    };
    const auto combo = [&](const char* name) {
        auto* c = new QComboBox(pnlTitle);
        c->setObjectName(QLatin1String(name));
        add(c);
        return c;
    };
    Label2 = label("Label2", "单据类型");
    CB_BillType = combo("CB_BillType");
    Label4 = label("Label4", "红冲过滤");
    cbRed = combo("cbRed");
    cbRed->addItems({QStringLiteral("全部显示"), QStringLiteral("不显示红冲单据")});
    FareType_Label = label("FareType_Label", "经营方式");
    CmbFareType = combo("CmbFareType");
    cbxShowMemoField = new QCheckBox(QStringLiteral("显示自定义列"), pnlTitle);
    cbxShowMemoField->setObjectName(QStringLiteral("cbxShowMemoField"));
    add(cbxShowMemoField);
    cbxManyUnits = new QCheckBox(QStringLiteral("多单位模式"), pnlTitle);
    cbxManyUnits->setObjectName(QStringLiteral("cbxManyUnits"));
    cbxManyUnits->setToolTip(QStringLiteral("数量显示为录入单位数量"));
    add(cbxManyUnits);
    Label_dw = label("Label_dw", "往来单位");
    lab_dw = label("lab_dw", "_______");
    Label_ck = label("Label_ck", "仓库");
    lab_ck = label("lab_ck", "_______");
    MainGrid->OnDblClick = [this](QObject*) { tbDetailClick(); };
    OnGridKeys(*MainGrid, [this] { tbDetailClick(); }, nullptr);
    LoadCompanySelector(QString());
    FillFareTypeCombo(CmbFareType);
    // The filter signals are connected after the company and fare type lists are filled, so
    // filling them posts no refresh.
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
    connect(CB_BillType, &QComboBox::activated, this, [this] { PostRefresh(); });
    connect(cbRed, &QComboBox::activated, this, [this] { PostRefresh(); });
    connect(CmbFareType, &QComboBox::activated, this, [this] { PostRefresh(); });
    // The custom columns change the number of columns, so the old definitions are cleared; the
    // multi-unit box just gives existing columns other fields. clicked is not emitted by
    // setChecked, so restoring the boxes in ShowSellWasteBook starts no rebuild.
    connect(cbxShowMemoField, &QCheckBox::clicked, this, [this] { Rebuild(true); });
    connect(cbxManyUnits, &QCheckBox::clicked, this, [this] { Rebuild(false); });
}

QChar TfrmQuerySellWasteBook::KindLetter() const { return QLatin1Char(kindDef(Kind).letter); }

// Builds the whole layout anew from Kind, the two check boxes and CSGridMode, at first and again
// on a rebuild. Columns are appended in the order of the put calls and some are then patched by
// number, so a column inserted in kCommon means checking each number used here.
void TfrmQuerySellWasteBook::DefineColumns()
{
    const KindDef& k = kindDef(Kind);
    QueryTitle = QString::fromUtf8(k.title);
    ColorSizeEnabled = true;
    const bool many = cbxManyUnits->isChecked();
    const bool memo = cbxShowMemoField->isChecked();
    // True for orders as well as sales: both have profit columns and a receivable, purchases a
    // payable.
    const bool sales = Kind != 2;
    const bool csMode = CSGridMode >= 2 && CSGridMode <= 4;
    int n = 0;
    // Starts from a fresh TQueryColumn, so a mask or system flag of an earlier layout does not
    // stick. Amounts keep the string data type and are told apart by their currency control type.
    const auto put = [&](const QString& caption, const QString& field, char type) {
        TQueryColumn& c = Columns[size_t(n++)];
        c = TQueryColumn{};
        c.ColCaption = caption;
        c.ColField = field;
        c.ColDataType = type == 'q' ? dpQuantity : type == 'p' ? dpPrice : type == 'd' ? dpDiscount : type == 'r' ? dpTaxRate : dpString;
        c.ColControlType = type == 'a' ? ctCurrency : ctDefault;
    };
    for (const Col& c : kCommon)
        put(QString::fromUtf8(c.caption), QLatin1String(c.field), c.type);
    // The common table leaves these two captions empty because the partner is called customer,
    // supplier or trading unit by journal.
    Columns[7].ColCaption = QString::fromUtf8(k.partnerCode);
    Columns[8].ColCaption = QString::fromUtf8(k.partnerName);
    if (SysOption(98))
        Columns[2].ColField = QStringLiteral("DateTimes");
    if (many) {
        Columns[23].ColCaption = QStringLiteral("商品信息|多单位");
        // The same columns read the figures in the unit the line was entered in. The amount
        // columns 29, 32, 35 and 37 keep their fields, as a line's money does not depend on the
        // unit.
        const std::pair<int, const char*> unitFields[] = {{23, "UnitName"}, {24, "UnitQuantity"}, {28, "UnitPrice"},
                                                          {31, "UnitDiscountPrice"}, {34, "UnitTaxPrice"}, {36, "UnitRetailPrice"}};
        for (const auto& [col, field] : unitFields)
            Columns[size_t(col)].ColField = QLatin1String(field);
    }
    if (sales) {
        if (!csMode)
            for (const Col& c : kProfit)
                put(QString::fromUtf8(c.caption), QLatin1String(c.field), c.type);
        put(QStringLiteral("明细数据|应收款"), QStringLiteral("ReceiveSumTo"), 'p');
    } else {
        put(QStringLiteral("明细数据|应付款"), QStringLiteral("PayableSumTo"), 'p');
    }
    for (const Col& c : kBatch)
        put(QString::fromUtf8(c.caption), QLatin1String(c.field), c.type);
    if (sales)
        put(QStringLiteral("备注|运输单位"), QStringLiteral("FreightName"), ' ');
    put(QStringLiteral("备注|摘要"), QStringLiteral("SUMMARY"), ' ');
    put(QStringLiteral("备注|说明"), QStringLiteral("MainMemo"), ' ');
    put(QStringLiteral("备注|明细备注"), QStringLiteral("RowMemo"), ' ');
    const QStringList measures = measureCaptions(SessionSettings().BillFigureMode);
    const char* const figures[] = {"FigureLength", "FigureWidth", "FigureHeight", "FigureColor", "FigureCustom1", "FigureCustom2"};
    for (int i = 0; i < 6; ++i)
        put(measures[i], QLatin1String(figures[i]), ' ');
    // The column before the custom ones holds nothing: it keeps its place, hidden.
    put(QString(), QString(), ' ');
    Columns[size_t(n - 1)].ColSystem = true;
    if (memo)
        for (int i = 1; i <= 10; ++i)
            put(QStringLiteral("自定义|自定义%1").arg(i), QStringLiteral("MemoField%1").arg(i), ' ');
    // Without custom columns a sales journal with profit columns has 38 + 5 + 1 + 5 + 1 + 3 + 6 +
    // 1 = 60 and a purchase journal 54; the custom ones add 10.
    DefColCount = n;
    // Prices and profits the user may not see.
    if (!CheckRight(529, 1, false)) {
        // 28, 29, 31, 32, 34 and 35 are prices and amounts; 38 to 41 are cost, profit, profit rate
        // and profit bounty. In the colour/size modes the profit columns are absent and 38 is the
        // receivable, so the higher numbers must stay out of the list there.
        QList<int> masked;
        if (Kind == 1 && !csMode)
            masked = {38, 39, 40, 41};
        else if (Kind == 3)
            masked = csMode ? QList<int>{28, 29, 31, 32, 34, 35} : QList<int>{28, 29, 31, 32, 34, 35, 38, 39, 40, 41};
        else if (Kind == 2)
            masked = {28, 29, 31, 32, 34, 35};
        for (int c : masked)
            Columns[size_t(c)].ColMasked = true;
    }
    LinkColCount = 5;
    for (QString& f : LinkField)
        f.clear();
    // Fields of the hidden link row. tbDetailClick opens a bill by columns 3 and 4, so these two
    // must keep their places.
    LinkField[1] = QStringLiteral("SelfID");
    LinkField[2] = QStringLiteral("IndexID");
    LinkField[3] = QStringLiteral("BillID");
    LinkField[4] = QStringLiteral("BillType");
    // The kind is set once: a rebuild of the columns keeps the bill type the user chose.
    if (BillTypes.isEmpty()) {
        for (const auto& [name, type] : k.types) {
            // Combo items and BillTypes grow together: LoadData uses the combo's index to find the
            // type number.
            CB_BillType->addItem(QString::fromUtf8(name));
            BillTypes << type;
        }
        CB_BillType->setCurrentIndex(0);
    }
    WareColAnchor = DefColCount;
    TfrmBaseQueryForm::DefineColumns();
    // Positions in kCommon of the quantity and of the price and amount pairs; they must follow any
    // change of that table.
    CSQtyCol = 24;
    CSPriceCol = 28;
    CSAmountCol = 29;
    CSDiscPriceCol = 31;
    CSDiscAmountCol = 32;
    CSTaxPriceCol = 34;
    CSTaxAmountCol = 35;
    CSByBill = true;
}

// Asks the period and then the filter, writing into the members. Refusing either closes the
// window, also when asked again from the toolbar. The dialogs may outlive the window, so self is
// tested before close.
bool TfrmQuerySellWasteBook::AskQueryCondition()
{
    QPointer<TfrmQuerySellWasteBook> self(this);
    if (!SelectDateRange(QStringLiteral("请选择要查询的日期段"), StartDateText, EndDateText, true)) {
        if (self)
            close();
        return false;
    }
    setWindowTitle(QueryTitle + QStringLiteral("【日期：") + StartDateText + QStringLiteral(" 至 ") + EndDateText + QStringLiteral("】"));
    if (!SelectQueryFilter(QLatin1Char('P'), QLatin1Char('B'), WareID, ClientID, EmployeeID, DepartmentID, StockID, StockID2, 1)) {
        if (self)
            close();
        return false;
    }
    // An empty id gives an empty label without a lookup.
    const auto name = [](const char* table, const QString& id) {
        return id.trimmed().isEmpty() ? QString() : ycb::GetLongNameByID(QLatin1String(table), id);
    };
    lab_dw->setText(name("AAAAABY", ClientID));
    lab_ck->setText(name("AAAAAEO", StockID));
    return true;
}

// True when the server answered 0 and the data set is open; Rebuild fills the grid on that. The
// old rows are cleared before the call, so a failure does not leave them under the new condition.
bool TfrmQuerySellWasteBook::LoadData()
{
    if (!TfrmBaseQueryForm::LoadData())
        return false;
    MainGrid->ClearAllRows();
    TStockWaitCursor wait;
    const QString op = CheckRight(558, 1, false) ? QStringLiteral("00000") : GetUserID();
    const int i = CB_BillType->currentIndex();
    // No selection or an index beyond BillTypes sends 0, the same as the first item of the list.
    const int billType = i >= 0 && i < BillTypes.size() ? BillTypes[i] : 0;
    const QVariantList args{GetUserID(), GetSelectedCompanyID(), CSGridMode, QString(KindLetter()), StartDateText, EndDateText,
                            ClientID, EmployeeID, StockID, DepartmentID, billType, CmbFareType->currentIndex(),
                            cbRed->currentIndex() == 1 ? QStringLiteral("nored") : QStringLiteral("All"), op};
    int r = -1;
    try {
        // A year's lines are hundreds of thousands: the first screen comes first.
        r = PullQueryList(QStringLiteral("QueryProvider"), [args](int firstRows) {
            // Adds the row count to a copy of args, so a further call with another count starts
            // from the same arguments.
            return ResultCode(CallServer(kSrvTradeJournal, QVariantList(args) << firstRows << 0));
        });
    } catch (const std::exception& e) {
        StockReportMessage(QStringLiteral("提示"), QString::fromUtf8(e.what()), QStringLiteral("warning"));
        return false;
    }
    // Lines in their own units are totalled unit by unit, from every line.
    if (r == 0 && LinesInTheirUnits())
        TakeWholeList();
    // Anything but 0 leaves the grid empty without a message.
    return r == 0 && QueryDataSet.Active();
}

// The colour/size modes win over the check box: in modes 2 to 4 the answer is false even when it
// is ticked. LoadData and AfterFillGrid both ask here, so the whole list is present whenever unit
// totals are made.
bool TfrmQuerySellWasteBook::LinesInTheirUnits() const { return cbxManyUnits->isChecked() && !(CSGridMode >= 2 && CSGridMode <= 4); }

// Replaces the footer of the quantity column by a total per unit. The base form's step runs first,
// so its own footer does not overwrite this one. Without the column or one of the three fields,
// the footer stays as it is.
void TfrmQuerySellWasteBook::AfterFillGrid()
{
    TfrmBaseQueryForm::AfterFillGrid();
    TClientDataSet* ds = FilterDataSet;
    const int pos = MainGrid->GetColByColIndex(24);
    if (!LinesInTheirUnits() || !ds || !ds->Active() || pos < 0)
        return;
    const TField* name = ds->FindField(QStringLiteral("UnitName"));
    const TField* qty = ds->FindField(QStringLiteral("UnitQuantity"));
    const TField* base = ds->FindField(QStringLiteral("Quantity"));
    if (!name || !qty || !base)
        return;
    // 3 箱 and 5 个 are no 8 of anything: the footer (and the print's totals line) reads "3箱5个".
    TUnitTotals totals;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        // The ratio tells how many base units the unit holds: UnitQuantity 3 and Quantity 36 give
        // 12. It is kept positive when the signs differ, and a zero quantity gets 1 instead of a
        // division by zero.
        const double q = qty->AsFloat(), b = base->AsFloat();
        totals.Add(name->AsString(), q != 0 ? std::abs(b / q) : 1, q);
    }
    // The loop ends past the last row; this puts the cursor back at the start.
    ds->First();
    if (!totals.IsEmpty())
        FixColSumText(pos, totals.Text());
}

// Sets black explicitly as well, so a row that showed a red line before does not stay red. The
// link grid gets the same answer as text.
void TfrmQuerySellWasteBook::markRow(int row, bool red)
{
    MainGrid->SetRowFont(row, MainGrid->font(), red ? QColor(Qt::red) : QColor(Qt::black));
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetCells(2, row, red ? QStringLiteral("是") : QStringLiteral("不是"));
}

// Marks a row as it is filled; without the field OldAbolish it counts as not red.
void TfrmQuerySellWasteBook::AfterFillRow(int row, const QString&, double)
{
    TField* f = QueryDataSet.FindField(QStringLiteral("OldAbolish"));
    markRow(row, f && f->AsString().trimmed() == QLatin1String("T"));
}

// Gives the rows that arrive after the first screen the marks AfterFillRow gave the others. Record
// i stands in grid row i + 1, so record 100 marks row 101; from is the first record to mark, and
// the loop stops at the end of the grid. One repaint at the end covers them all.
void TfrmQuerySellWasteBook::AfterFetchWholeList(const wire::RowSet& rows, int from)
{
    TField* f = QueryDataSet.FindField(QStringLiteral("OldAbolish"));
    for (int i = from; f && i < int(rows.size()) && i + 1 < MainGrid->RowCount(); ++i)
        markRow(i + 1, TField::ValueText(rows.cell(i, f->Index())).trimmed() == QLatin1String("T"));
    MainGrid->viewport()->update();
}

// Opens the bill of the current row by its type and id from the link grid. A row lacking either,
// such as a spare one, does nothing.
void TfrmQuerySellWasteBook::tbDetailClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    if (!link || row < 1 || IsBlank(link->Cells(3, row)) || IsBlank(link->Cells(4, row)))
        return;
    ycb::bills::OpenBillByType(nullptr, ParseInt(link->Cells(4, row)), ParseInt(link->Cells(3, row)), QLatin1Char(' '), QLatin1Char('I'), 0, {});
}

// A refused condition closes the window, so the refresh needs both the answer and a window that
// still exists.
void TfrmQuerySellWasteBook::tbQueryClick()
{
    QPointer<TfrmQuerySellWasteBook> self(this);
    if (AskQueryCondition() && self)
        PostRefresh();
}

// Rebuilds the columns, then reloads, because the rows must be fetched and laid out for the new
// fields. Before Kind is set there is no journal to rebuild.
void TfrmQuerySellWasteBook::Rebuild(bool clearColumns)
{
    if (Kind == 0)
        return;
    // DefColCount is still the old count here. When the custom columns go, a layout of 70 shrinks
    // to 60, and entries 60 to 69 would otherwise keep their old definitions.
    if (clearColumns)
        for (int i = 0; i < DefColCount; ++i)
            ClearColumnDef(i);
    RedefineGrid();
    if (LoadData())
        FillGrid();
}

// The base form goes first because it may refuse the closing; the choices are saved once it is
// accepted. A window whose Kind was not set has no journal to save them under.
void TfrmQuerySellWasteBook::closeEvent(QCloseEvent* e)
{
    TfrmBaseQueryForm::closeEvent(e);
    if (!e->isAccepted() || Kind == 0)
        return;
    const auto text = [](bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); };
    // Stored under QueryTitle, which DefineColumns takes from kindDef; ShowSellWasteBook reads it
    // back under the same title.
    WriteClientIni(QueryTitle, text(cbxShowMemoField->isChecked()), QStringLiteral("ShowMemoField"));
    // The multi-unit choice is the account set's, shared by every workstation.
    SetSysParam(manyUnitsParam(Kind), text(cbxManyUnits->isChecked()), QString());
}

// Null for a kind outside 1 to 3 and when the window is not on show after ShowQuery.
TfrmQuerySellWasteBook* ShowSellWasteBook(int rightNo, int kind, const QString& focusId)
{
    if (kind < 1 || kind > 3)
        return nullptr;
    QPointer<TfrmQuerySellWasteBook> w = new TfrmQuerySellWasteBook;
    // The boxes are set before ShowQuery because DefineColumns reads them; a setting with another
    // text than True leaves its box unticked.
    w->cbxManyUnits->setChecked(FetchSysParam(manyUnitsParam(kind)).toString() == QLatin1String("True"));
    w->cbxShowMemoField->setChecked(ReadClientIni(QString::fromUtf8(kindDef(kind).title), QStringLiteral("False"), QStringLiteral("ShowMemoField"))
                                    == QLatin1String("True"));
    w->Kind = kind;
    w->ShowQuery(rightNo, focusId, QString(), QStringLiteral("00000"));
    // A window closed during the condition dialogs may already be deleted, which makes w null, or
    // be hidden and waiting for deletion; in the second case it must not be handed to the caller.
    if (w && !w->isVisible()) {
        w->close();
        return nullptr;
    }
    return w;
}
