/*
 * Builds and runs the dialog that adds, copies, edits or shows one goods record with its units,
 * prices, levies and stock figures. The constructor creates the tab pages and fits them to the
 * edition; Open loads the record, applies the user's rights and shows the first page, and
 * PageShown fills the others on their first visit. Grid Tags and ExtraCodesTouched note what was
 * loaded or touched, so saving leaves the rest of the stored data alone. SaveRecord stores the
 * master record first, since the dependent rows need the id it returns.
 */
#include "masterdata/goods/GoodsEdit.h"

#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintTypes.h"
#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/Pinyin.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/CodeUtils.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/BasicInfoList.h"
#include "masterdata/MasterCalls.h"
#include "masterdata/SelectHooks.h"
#include "masterdata/goods/GoodsCalls.h"
#include "masterdata/goods/GoodsEditForm.h"
#include "masterdata/goods/PriceEditors.h"
#include "masterdata/goods/PriceSettings.h"
#include "masterdata/goods/uSetWareMultiNumber.h"

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace masterdata::goods;

namespace {

// A label/field grid filled two pairs a row.
class FieldGrid {
public:
    // The layout starts without a parent, so the caller must hand layout() to the page with
    // addLayout or setLayout once the fields are in.
    explicit FieldGrid(QWidget* page) : m_page(page), m_layout(new QGridLayout) {}
    QGridLayout* layout() const { return m_layout; }
    // Places a caption and its field at the next free cell and returns the label, so a caller can
    // rename or hide it later. The label's buddy is the widget passed in, which is how
    // SetupByEdition finds the caption of a field it hides.
    QLabel* add(const QString& caption, QWidget* field, bool wide = false)
    {
        // A wide field needs a whole row, so a half-filled row is left as it is. After three
        // narrow fields m_cell is 3; it moves to 4, the field takes row 2, and the next one starts
        // at cell 6, row 3.
        if (wide && m_cell % 2)
            ++m_cell;
        // A cell is one caption plus one field, so cell 5 gives row 2, column 2 for the caption
        // and column 3 for the field.
        const int row = m_cell / 2, col = (m_cell % 2) * 2;
        auto* label = new QLabel(caption, m_page);
        label->setBuddy(field);
        m_layout->addWidget(label, row, col);
        m_layout->addWidget(field, row, col + 1, 1, wide ? 3 : 1);
        m_cell += wide ? 2 : 1;
        return label;
    }
    // Gives a widget all four columns of a row of its own, without a caption.
    void addWide(QWidget* w)
    {
        if (m_cell % 2)
            ++m_cell;
        m_layout->addWidget(w, m_cell / 2, 0, 1, 4);
        m_cell += 2;
    }

private:
    QWidget* m_page;
    QGridLayout* m_layout;
    // Counts half rows, not layout columns: two cells make one grid row.
    int m_cell = 0;
};

// Makes a named line edit. A maxLength of 0 keeps Qt's own limit, and numeric passes the field
// through SetNumberEntry.
QLineEdit* edit(QWidget* parent, const char* name, int maxLength = 0, bool numeric = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    if (numeric)
        SetNumberEntry(e, true);
    return e;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// Item order matters to the callers: several of these boxes are loaded and saved by index, so
// moving an item changes the meaning of stored records.
QComboBox* combo(QWidget* parent, const char* name, const QStringList& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    return c;
}

// True when the running edition's IndustryCode equals one of the given codes. The comparison is
// exact and case-sensitive.
bool editionIn(std::initializer_list<const char*> codes)
{
    const QString code = AppInfo().IndustryCode;
    for (const char* c : codes)
        if (code == QLatin1String(c))
            return true;
    return false;
}

int fieldInt(const TClientDataSet& ds, const char* name)
{
    return ParseInt(fieldText(ds, name));
}

int flag(const QCheckBox* box)
{
    return box->isChecked() ? 1 : 0;
}

// Grid row 1 and the unit rows share one column order of their prices.
struct PriceField {
    // The column code that SetUnitCell and UnitCell take, paired with the dataset field that fills
    // it.
    int column;
    const char* field;
};
// Read for grid row 1 from the goods record and for rows 2 onward from the unit rows, so both
// datasets have to offer these field names. It serves loading only; the saving code lists the
// columns in the order of its own calls, and a new price column has to be added there as well.
const PriceField kPriceFields[] = {
    {ucRetail, "PriceRetail"},   {5, "PrepPrice1"},     {6, "PrepPrice2"},     {7, "PrepPrice3"},
    {8, "PrepPrice4"},           {9, "PrepPrice5"},     {10, "PrepPrice6"},    {ucInto, "IntoPrice"},
    {12, "IntoPrice1"},          {13, "IntoPrice2"},    {14, "IntoPrice3"},    {ucLastSale, "PrepPrice1"},
    {ucBarCode, "BarCode"},      {ucInLimit, "InLimitPrice"}, {ucMinPrice, "MinPrice"}, {ucStandard, "StandardPrice"},
    {20, "MemberPrice1"},        {21, "MemberPrice2"},  {22, "MemberPrice3"},  {23, "MemberPrice4"},
    {ucMarket, "MemberPrice5"},  {ucShop, "ShopPrice"}, {ucAllot, "AllotPrice"}, {ucOssPic, "OssPicUrl"}};

// Texts for the negative result codes of the save calls. SaveRecord hands the table to
// ReportSaveResult, while SaveWareUnits picks -5 for a repeated barcode and -1 for other failures.
const QHash<int, QString>& saveMessages()
{
    static const QHash<int, QString> messages{
        {-1, QStringLiteral("数据库操作失败！")},
        {-2, QStringLiteral("此记录还有库存数量或草稿中有数据，不能再分类！")},
        {-3, QStringLiteral("父亲ID号不存在！")},
        {-4, QStringLiteral("编号不能为空或相同或全名不能相同！")},
        {-5, QStringLiteral("商品条码相同！")},
        {-8, QStringLiteral("此记录已经过账，不能再分类！")}};
    return messages;
}

} // namespace

// ---- creation -----------------------------------------------------------------------------------

TfrmBasicInfoWare::TfrmBasicInfoWare() : TfrmMasterEditDialog('P', QStringLiteral("基本信息--商品录入框"))
{
    Ok_Button->setText(QStringLiteral("保存(F2)"));
    pgcWareInfo = new QTabWidget(this);
    pgcWareInfo->setObjectName(QStringLiteral("pgcWareInfo"));
    Fields->addWidget(pgcWareInfo, 0, 0, 1, 4);
    // The order of this list has to match the pg constants, because pages are fetched by those
    // indexes below and F4 to F6 count tabs from the first one.
    const struct {
        const char* name;
        const char* caption;
    } pages[] = {{"TabSheetBasic", "标准属性"}, {"TabSheetPrice", "价格设置"}, {"TabSheetStock", "库存查询"},
                 {"TabSheetCustom", "自定义列"}, {"TabSheetCombo", "组合套装"}, {"TabPicture", "增强图片"}};
    for (const auto& p : pages) {
        auto* page = new QWidget(pgcWareInfo);
        page->setObjectName(QLatin1String(p.name));
        pgcWareInfo->addTab(page, QString::fromUtf8(p.caption));
    }
    BuildBasicPage(pgcWareInfo->widget(pgBasic));
    BuildPricePage(pgcWareInfo->widget(pgPrice));
    BuildStockPage(pgcWareInfo->widget(pgStock));
    BuildCustomPage(pgcWareInfo->widget(pgCustom));
    BuildComboPage(pgcWareInfo->widget(pgCombo));
    BuildPicturePage(pgcWareInfo->widget(pgPicture));
    // Both switches belong to the client machine, not to the goods record; done() writes them back
    // when the dialog closes.
    for (QCheckBox* c : {cbxCloudBarCodeLibrary, cbxUploadCloudLibrary})
        c->setChecked(TextToBool(ReadClientIni(c == cbxCloudBarCodeLibrary ? QStringLiteral("IsCloudBarCodeLibrary")
                                                                          : QStringLiteral("IsUploadCloudLibrary"),
                                               QStringLiteral("False"), QStringLiteral("ClientConfig"))));
    // Has to follow both the page builders and the ini read above: it touches widgets of the
    // pages, and for YY and YX it unticks the two cloud boxes, which a later read could tick
    // again.
    SetupByEdition();
    SetupUnitGrid();
    SetupLevyGrid();
    // Lets eventFilter catch Esc in this grid before the grid itself handles it.
    LevyDeductGrid->installEventFilter(this);
    LoadWareCombos();
    // A page loads its data the first time it is shown.
    for (int i = 0; i < pgcWareInfo->count(); ++i) {
        // The page stays disabled until PageShown has loaded it. Qt keeps the disabled state a
        // child was given on its own apart from that of its parent, so locks set on single widgets
        // survive when the page is enabled.
        pgcWareInfo->widget(i)->setEnabled(false);
        m_pageLoaded << false;
    }
    // Connected only now because adding the first tab already emits currentChanged, which would
    // start a load before there is a record.
    connect(pgcWareInfo, &QTabWidget::currentChanged, this, [this](int index) { PageShown(index); });

    // ClearWareForm: the defaults of a new record.
    if (SessionSettings().PosMode != 0) {
        Position_Label->hide();
        PositionExEdit->hide();
    }
    // Index 3 is the manual batch method. This is just the starting value: the company rule in
    // Open or a loaded record can replace it.
    CostModeBox->setCurrentIndex(editionIn({"YY", "YX", "SP", "NZ"}) ? 3 : 0);
    // Setting the index from code does not emit activated, so CostModeBoxChange does not run and
    // the shelf-life field has to be switched here as well. It is open for the costing methods
    // other than the weighted average at index 0.
    DayEdit->setEnabled(CostModeBox->currentIndex() != 0);
    cbxIsWareIntegral->setChecked(true);
    // Number fields without a default of their own start at 0, as a stored record does.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e->text().isEmpty() && (e->validator() || e == edtReferQtyRate || e == EditComeTaxRate || e == EditOutTaxRate))
            e->setText(QStringLiteral("0"));
}

TfrmBasicInfoWare::~TfrmBasicInfoWare() = default;

// Creates the widgets first, then adds them to the grid in reading order, then the unit grid, and
// connects the signals last. The order of the add calls alone decides the layout, so a field can
// be moved without touching its creation.
void TfrmBasicInfoWare::BuildBasicPage(QWidget* page)
{
    auto* outer = new QVBoxLayout(page);
    FieldGrid g(page);
    LongNameEdit = edit(page, "LongNameEdit", 250);
    CodeNameEdit = edit(page, "CodeNameEdit", 50);
    NameEdit = edit(page, "NameEdit", 50);
    EditBopomofo = edit(page, "EditBopomofo", 30);
    BarCodeEdit = edit(page, "BarCodeEdit", 120);
    StandardEdit = edit(page, "StandardEdit", 100);
    TypeEdit = edit(page, "TypeEdit", 40);
    EnglishEdit = edit(page, "EnglishEdit", 100);
    TrueCodeEdit = edit(page, "TrueCodeEdit", 30);
    CarTypeEdit = edit(page, "CarTypeEdit", 20);
    AreaEdit = edit(page, "AreaEdit", 80);
    edtManufacture = edit(page, "edtManufacture", 100);
    EditOCodeName = edit(page, "EditOCodeName", 50);
    EditBrandName = edit(page, "EditBrandName", 30);
    EditLevels = edit(page, "EditLevels", 30);
    ClientExEdit = edit(page, "ClientExEdit");
    PositionExEdit = edit(page, "PositionExEdit");
    edtDefaultStock = edit(page, "edtDefaultStock");
    EditRepairDate = edit(page, "EditRepairDate", 4, true);
    DayEdit = edit(page, "DayEdit", 7, true);
    edtNearUsefulLifee = edit(page, "edtNearUsefulLifee", 30, true);
    edtBeforeDate = edit(page, "edtBeforeDate", 30, true);
    edtReferQtyRate = edit(page, "edtReferQtyRate", 50);
    EditComeTaxRate = edit(page, "EditComeTaxRate", 30);
    EditOutTaxRate = edit(page, "EditOutTaxRate", 30);
    edtMinOrderQty = edit(page, "edtMinOrderQty", 30, true);
    // Saved and loaded by index as CostingMode: 0 weighted average, 1 first in first out, 2 last
    // in first out, 3 manual choice. CostModeBoxChange and the company rule rely on the same
    // numbers.
    CostModeBox = combo(page, "CostModeBox", {QStringLiteral("加权平均法"), QStringLiteral("先进先出法"),
                                              QStringLiteral("后进先出法"), QStringLiteral("手工指定法")});
    cbxInputQtyMode = combo(page, "cbxInputQtyMode", {QStringLiteral("颜色和尺码"), QStringLiteral("只管理颜色"),
                                                      QStringLiteral("只管理尺码"), QStringLiteral("不管理颜色和尺码")});
    cbxBarCodeMode = combo(page, "cbxBarCodeMode", {QStringLiteral("商品条码＋颜色＋尺码"),
                                                    QStringLiteral("商品条码＋尺码＋颜色"),
                                                    QStringLiteral("手工选商品颜色和尺码")});
    cbxProduceObject = combo(page, "cbxProduceObject", {QStringLiteral("外购或自制"), QStringLiteral("外购"),
                                                        QStringLiteral("自制"), QStringLiteral("非外购自制")});
    // Stored by index, with the blank item as 0. LoadWareCombos replaces this list when the server
    // answers.
    CmbFareType = combo(page, "CmbFareType", {QString(), QStringLiteral("经销"), QStringLiteral("代销"),
                                              QStringLiteral("联营"), QStringLiteral("租赁")});
    // Stored by its text rather than its index, which is why the box can be editable and accept a
    // source that is not in the list.
    CmbWareSource = combo(page, "CmbWareSource", {QString(), QStringLiteral("自制"), QStringLiteral("进货"),
                                                  QStringLiteral("外包"), QStringLiteral("国产"), QStringLiteral("进口")});
    CmbWareSource->setEditable(true);
    cbxStrictSerial = check(page, "cbxStrictSerial", QStringLiteral("严格管理序列号"));
    cbxStrictReferQty = check(page, "cbxStrictReferQty", QStringLiteral("严格管理参考数量"));
    cbxIsServiceWare = check(page, "cbxIsServiceWare", QStringLiteral("服务/劳务商品(不记录库存状况)"));
    cbxIsBatchPicture = check(page, "cbxIsBatchPicture", QStringLiteral("允许录入批次图片(手工指定法)"));
    cbxIsWeighWare = check(page, "cbxIsWeighWare", QStringLiteral("散装称重商品"));
    cbxSpecialPrice = check(page, "cbxSpecialPrice", QStringLiteral("特价商品(只读单价折扣)"));
    cbxIsNotOnSale = check(page, "cbxIsNotOnSale", QStringLiteral("订货商城"));
    cbxCyWare = check(page, "cbxCyWare", QStringLiteral("是否餐饮菜品"));
    chbIsNoneSale = check(page, "chbIsNoneSale", QStringLiteral("商品停用选项"));
    cbxCloudBarCodeLibrary = check(page, "cbxCloudBarCodeLibrary", QStringLiteral("云商品库"));
    cbxUploadCloudLibrary = check(page, "cbxUploadCloudLibrary", QStringLiteral("上传云库"));
    CommenTExEdit = new QPlainTextEdit(page);
    CommenTExEdit->setObjectName(QStringLiteral("CommenTExEdit"));
    Image1 = new QLabel(page);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setMinimumSize(80, 60);
    // The picture is a plain label without a click signal, so eventFilter picks up the right click
    // on it.
    Image1->installEventFilter(this);

    g.add(QStringLiteral("商品全名"), LongNameEdit, true);
    g.add(QStringLiteral("商品编号"), CodeNameEdit);
    g.add(QStringLiteral("商品简称"), NameEdit);
    g.add(QStringLiteral("拼音编码"), EditBopomofo);
    g.add(QStringLiteral("商品条码"), BarCodeEdit);
    g.add(QStringLiteral("商品规格"), StandardEdit);
    g.add(QStringLiteral("商品型号"), TypeEdit);
    g.add(QStringLiteral("英文名称"), EnglishEdit);
    g.add(QStringLiteral("商品产地"), AreaEdit);
    g.add(QStringLiteral("生产企业"), edtManufacture);
    g.add(QStringLiteral("原厂编码"), EditOCodeName);
    g.add(QStringLiteral("商品品牌"), EditBrandName);
    g.add(QStringLiteral("商品等级"), EditLevels);
    g.add(QStringLiteral("供 应 商"), ClientExEdit);
    Position_Label = g.add(QStringLiteral("货位"), PositionExEdit);
    g.add(QStringLiteral("默认仓库"), edtDefaultStock);
    g.add(QStringLiteral("成本算法"), CostModeBox);
    // The period's unit follows its edit.
    auto* repairDate = new QWidget(page);
    auto* repairRow = new QHBoxLayout(repairDate);
    repairRow->setContentsMargins(0, 0, 0, 0);
    Month_Label = new QLabel(QStringLiteral("月"), repairDate);
    repairRow->addWidget(EditRepairDate, 1);
    repairRow->addWidget(Month_Label);
    RepairDate_Label = g.add(QStringLiteral("保 修 期"), repairDate);
    g.add(QStringLiteral("保 质 期(天)"), DayEdit);
    g.add(QStringLiteral("近效期天数"), edtNearUsefulLifee);
    g.add(QStringLiteral("提前天数"), edtBeforeDate);
    g.add(QStringLiteral("存货属性"), cbxProduceObject);
    g.add(QStringLiteral("进项税率"), EditComeTaxRate);
    g.add(QStringLiteral("销项税率"), EditOutTaxRate);
    g.add(QStringLiteral("经营方式"), CmbFareType);
    g.add(QStringLiteral("商品来源"), CmbWareSource);
    g.add(QStringLiteral("参考数量默认关系"), edtReferQtyRate);
    g.add(QStringLiteral("起订数量"), edtMinOrderQty);
    pnlCostume = new QWidget(page);
    pnlCostume->setObjectName(QStringLiteral("pnlCostume"));
    auto* costume = new QGridLayout(pnlCostume);
    costume->setContentsMargins(0, 0, 0, 0);
    costume->addWidget(new QLabel(QStringLiteral("管理规则"), pnlCostume), 0, 0);
    costume->addWidget(cbxInputQtyMode, 0, 1);
    costume->addWidget(new QLabel(QStringLiteral("条码规则"), pnlCostume), 0, 2);
    costume->addWidget(cbxBarCodeMode, 0, 3);
    g.addWide(pnlCostume);
    auto* checks = new QWidget(page);
    auto* checkRow = new QGridLayout(checks);
    checkRow->setContentsMargins(0, 0, 0, 0);
    int n = 0;
    for (QCheckBox* c : {cbxStrictSerial, cbxStrictReferQty, cbxIsServiceWare, cbxIsWeighWare, cbxSpecialPrice,
                         cbxIsNotOnSale, cbxCyWare, cbxIsBatchPicture, chbIsNoneSale, cbxCloudBarCodeLibrary,
                         cbxUploadCloudLibrary}) {
        checkRow->addWidget(c, n / 4, n % 4);
        ++n;
    }
    g.addWide(checks);
    g.add(QStringLiteral("备注"), CommenTExEdit, true);
    g.add(QStringLiteral("商品图形"), Image1);
    outer->addLayout(g.layout());
    auto* units = new QGroupBox(QStringLiteral("多单位 (已使用的单位和换算率是不能编辑的)"), page);
    auto* unitsLayout = new QVBoxLayout(units);
    WarePriceGrid = new TStringExGrid(units);
    WarePriceGrid->setObjectName(QStringLiteral("WarePriceGrid"));
    WarePriceGrid->setToolTip(QStringLiteral("多单位表格"));
    WarePriceGrid->setMinimumHeight(130);
    unitsLayout->addWidget(WarePriceGrid);
    outer->addWidget(units, 1);
    // Kept with the record, not shown in this dialog.
    TrueCodeEdit->hide();
    CarTypeEdit->hide();
    chbIsNoneSale->hide();
    cbxIsBatchPicture->hide();

    // textEdited fires for typing but not for setText, so loading a record does not mark the name
    // as typed and the stored short name and pinyin code are not rebuilt.
    connect(LongNameEdit, &QLineEdit::textEdited, this, [this] { m_nameTyped = true; });
    connect(LongNameEdit, &QLineEdit::editingFinished, this, [this] { LongNameEditExit(); });
    // Row 1 of the unit grid stands for the goods record itself, so its barcode cell follows this
    // field. SaveRecord takes the barcode from the field, not from the cell.
    connect(BarCodeEdit, &QLineEdit::editingFinished, this,
            [this] { SetUnitCell(ucBarCode, 1, BarCodeEdit->text()); });
    // activated and clicked report user actions only. LoadWareRecord sets the same widgets from
    // code and must therefore apply the dependent states itself.
    connect(CostModeBox, &QComboBox::activated, this, [this] { CostModeBoxChange(); });
    connect(cbxIsServiceWare, &QCheckBox::clicked, this, [this] { ServiceWareClick(); });
    connect(edtReferQtyRate, &QLineEdit::editingFinished, this,
            [this] { edtReferQtyRate->setText(RoundByKindText(6, ParseFloat(edtReferQtyRate->text()))); });
    for (QLineEdit* e : {EditComeTaxRate, EditOutTaxRate})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { TaxRateExit(e); });
    // The trailing button opens the full list, Enter searches by the typed text. Qt emits
    // returnPressed before editingFinished, so the search can set the record id before PickerExit
    // judges whether the text has one.
    for (QLineEdit* e : {ClientExEdit, PositionExEdit, edtDefaultStock}) {
        QAction* pick = e->addAction(QIcon(), QLineEdit::TrailingPosition);
        pick->setText(QStringLiteral("…"));
        connect(pick, &QAction::triggered, this, [this, e] { PickRecord(e, false); });
        connect(e, &QLineEdit::returnPressed, this, [this, e] { PickRecord(e, true); });
        connect(e, &QLineEdit::editingFinished, this, [this, e] { PickerExit(e); });
    }
    // Both buttons edit the same list of extra codes and barcodes; there is no separate list for
    // each field.
    for (QLineEdit* e : {CodeNameEdit, BarCodeEdit}) {
        QAction* more = e->addAction(QIcon(), QLineEdit::TrailingPosition);
        more->setText(QStringLiteral("…"));
        more->setObjectName(QStringLiteral("MultiNumberButton"));
        connect(more, &QAction::triggered, this, [this, e] { MultiNumberButtonClick(e); });
    }
}

// Builds the discounts, the price formulas and the levy grid. The widgets exist from the start,
// while the levy rows and the UDI rules are read when the page is first shown.
void TfrmBasicInfoWare::BuildPricePage(QWidget* page)
{
    auto* outer = new QVBoxLayout(page);
    auto* discounts = new QGroupBox(QStringLiteral("折扣信息"), page);
    FieldGrid g(discounts);
    edtBuyDiscount = edit(discounts, "edtBuyDiscount", 14, true);
    edtSaleDiscount = edit(discounts, "edtSaleDiscount", 14, true);
    g.add(QStringLiteral("进货折扣"), edtBuyDiscount);
    g.add(QStringLiteral("销售折扣"), edtSaleDiscount);
    // Discounts are percentages here, and 100 means full price. The member discounts are stored as
    // shown, while the purchase and sale discounts are stored as fractions: 95 on screen is 0.95
    // in the record.
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = "EditVipMemberDis" + QByteArray::number(i + 1);
        EditVipMemberDis[i] = edit(discounts, name.constData(), 14, true);
        EditVipMemberDis[i]->setText(QStringLiteral("100"));
        g.add(QStringLiteral("会员折扣%1").arg(i + 1), EditVipMemberDis[i]);
    }
    for (QLineEdit* e : {edtBuyDiscount, edtSaleDiscount}) {
        e->setText(QStringLiteral("100"));
    }
    DeductEdit = edit(discounts, "DeductEdit", 0, true);
    g.add(QStringLiteral("倒 扣 率"), DeductEdit);
    // The index is the stored PercentAgeType: 0 none, 1 a fixed amount, 2 a rate.
    // PercentAgeTypeChange and GetRecordValue depend on these numbers.
    cbPercentAgeType = combo(discounts, "cbPercentAgeType",
                             {QStringLiteral("不提成"), QStringLiteral("定额"), QStringLiteral("定率")});
    g.add(QStringLiteral("提成类别"), cbPercentAgeType);
    edtSaleBounty = edit(discounts, "edtSaleBounty", 50, true);
    lblSaleTC = g.add(QStringLiteral("提成比率"), edtSaleBounty);
    lblSaleTC->setObjectName(QStringLiteral("lblSaleTC"));
    cbxIsWareIntegral = check(discounts, "cbxIsWareIntegral", QStringLiteral("是否积分"));
    edtWareIntegralValue = edit(discounts, "edtWareIntegralValue", 30, true);
    edtWareIntegralValue->setText(QStringLiteral("1"));
    g.add(QString(), cbxIsWareIntegral);
    g.add(QStringLiteral("积分值"), edtWareIntegralValue);
    EditPriceGradeCode = edit(discounts, "EditPriceGradeCode", 30);
    g.add(QStringLiteral("价格级别"), EditPriceGradeCode);
    // Left empty until LoadUdiRuleCombo runs. SaveRecord uses the empty state to tell that the
    // page was never shown and keeps the stored rule id.
    cbxUDIBarCode = combo(discounts, "cbxUDIBarCode", {});
    g.add(QStringLiteral("UDI条码规则"), cbxUDIBarCode);
    discounts->setLayout(g.layout());
    outer->addWidget(discounts);

    gbExp = new QGroupBox(QStringLiteral("物价信息"), page);
    gbExp->setObjectName(QStringLiteral("gbExp"));
    auto* formulas = new QGridLayout(gbExp);
    for (int i = 0; i < kFormulaRows; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        cbBase[i] = combo(gbExp, ("cbBase" + n).constData(), formulaBaseItems());
        cbOperator[i] = combo(gbExp, ("cbOperator" + n).constData(), formulaOperatorItems());
        edtValue[i] = edit(gbExp, ("edtValue" + n).constData(), 30, true);
        edtValue[i]->setText(QStringLiteral("0"));
        // A formula without a base price has nothing to calculate from, so operator and value stay
        // locked until SetPriceManagerEnabled finds an editable base.
        cbOperator[i]->setEnabled(false);
        edtValue[i]->setReadOnly(true);
        // Six formulas fill one block of four columns, and the next block starts to its right: an
        // i of 7 gives row 1, column 4.
        const int row = i % 6, col = (i / 6) * 4;
        formulas->addWidget(new QLabel(formulaLabel(i + 1), gbExp), row, col);
        formulas->addWidget(cbBase[i], row, col + 1);
        formulas->addWidget(cbOperator[i], row, col + 2);
        formulas->addWidget(edtValue[i], row, col + 3);
        // currentIndexChanged also fires when code changes the index. LoadWareRecord blocks it
        // while it fills the row, then unlocks the rows in one pass.
        connect(cbBase[i], &QComboBox::currentIndexChanged, this, [this, i] { SetPriceManagerEnabled(i); });
    }
    outer->addWidget(gbExp);

    auto* levies = new QGroupBox(QStringLiteral("商场抽成"), page);
    auto* levyLayout = new QVBoxLayout(levies);
    LevyDeductGrid = new TStringExGrid(levies);
    LevyDeductGrid->setObjectName(QStringLiteral("LevyDeductGrid"));
    LevyDeductGrid->setMinimumHeight(110);
    levyLayout->addWidget(LevyDeductGrid);
    outer->addWidget(levies, 1);

    for (QLineEdit* e : EditVipMemberDis)
        connect(e, &QLineEdit::editingFinished, this, [this, e] { DiscountExit(e); });
    for (QLineEdit* e : {edtBuyDiscount, edtSaleDiscount})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { DiscountExit(e); });
    connect(DeductEdit, &QLineEdit::editingFinished, this, [this] { DeductEditExit(); });
    connect(cbPercentAgeType, &QComboBox::currentIndexChanged, this, [this] { PercentAgeTypeChange(); });
    // Nothing has changed the index yet, so no signal has come; the call hides the commission
    // value for the initial choice of none.
    PercentAgeTypeChange();
}

// The first eight figures are read-only results from the server. The safety stock and the two
// limits can be edited and are saved with the record.
void TfrmBasicInfoWare::BuildStockPage(QWidget* page)
{
    FieldGrid g(page);
    // Holds the address of each member pointer, so the loop can create the edit and store it in
    // the member in one go.
    const struct {
        QLineEdit** edit;
        const char* name;
        const char* caption;
        const char* hint;
    } fields[] = {
        {&EditStockQty, "EditStockQty", "库存总数", ""},
        {&EditCanSaleQty, "EditCanSaleQty", "可 售 数", "可售=库存-已售未发(销售订货单余数)"},
        {&EditInWayQty, "EditInWayQty", "在 途 数", "在途=进货订货单数量-已到数量"},
        {&EditDynamic, "EditDynamic", "动 态 数", "动态数 ＝库存数 ＋ 在途数 －需求数"},
        {&EditNeed, "EditNeed", "需 求 数", "需求数 ＝ 已售未发(销售订货单余数)"},
        {&EditBorrow, "EditBorrow", "借 入 数", ""},
        {&EditLend, "EditLend", "借 出 数", ""},
        {&EditWanting, "EditWanting", "缺 货 数", "－动态数"},
    };
    for (const auto& f : fields) {
        *f.edit = edit(page, f.name);
        (*f.edit)->setReadOnly(true);
        (*f.edit)->setToolTip(QString::fromUtf8(f.hint));
        g.add(QString::fromUtf8(f.caption), *f.edit);
    }
    EditStandStockQty = edit(page, "EditStandStockQty", 30, true);
    EditStandStockQty->setToolTip(
        QStringLiteral("安全库存 = 平均日销量 * 定货周期(供应商进货周期设置里的周期天数)+ 库存下限"));
    EditMaxstockQty = edit(page, "EditMaxstockQty", 30, true);
    EditMinstockQty = edit(page, "EditMinstockQty", 30, true);
    g.add(QStringLiteral("安全库存"), EditStandStockQty);
    g.add(QStringLiteral("库存上限"), EditMaxstockQty);
    g.add(QStringLiteral("库存下限"), EditMinstockQty);
    Calculate_Button = new QPushButton(QStringLiteral("计算"), page);
    Calculate_Button->setObjectName(QStringLiteral("Calculate_Button"));
    Calculate_Button->setToolTip(QStringLiteral("计算"));
    g.add(QString(), Calculate_Button);
    connect(Calculate_Button, &QPushButton::clicked, this, [this] { Calculate_ButtonClick(); });
    StockGrid = new TStringExGrid(page);
    StockGrid->setObjectName(QStringLiteral("StockGrid"));
    StockGrid->SetReadOnly(true);
    StockGrid->SetCreateLinkGrid(true);
    StockGrid->setMinimumHeight(150);
    auto* outer = new QVBoxLayout(page);
    outer->addLayout(g.layout());
    outer->addWidget(StockGrid, 1);
}

// The object names end in 1 to 10, as do the CustomField columns, and SaveRecord sends the ten
// texts in array order, so array index i is field i + 1 throughout.
void TfrmBasicInfoWare::BuildCustomPage(QWidget* page)
{
    FieldGrid g(page);
    for (int i = 0; i < 10; ++i) {
        const QByteArray name = "edtCustomField" + QByteArray::number(i + 1);
        edtCustomField[i] = edit(page, name.constData(), 200);
        g.add(QStringLiteral("自定义%1").arg(i + 1), edtCustomField[i]);
    }
    auto* outer = new QVBoxLayout(page);
    outer->addLayout(g.layout());
    outer->addWidget(BuildPictureLists(page));
    outer->addStretch(1);
}

// Decides by edition which fields are seen and what they are called. It hides widgets but keeps
// them alive, since loading and saving go on using the hidden ones.
void TfrmBasicInfoWare::SetupByEdition()
{
    QString pos = SessionSettings().PosName;
    // The default name is filled in before the length test, so it gets the same suffix treatment
    // as a configured name.
    if (pos.isEmpty())
        pos = QStringLiteral("货位");
    if (ByteLength(pos) == 4)
        pos += QStringLiteral("名称");
    Position_Label->setText(pos);
    // FZ and MY manage goods by colour and size: they keep that panel and give up the fields for
    // repair period, serial numbers and reference quantity. The other editions lose the panel, and
    // IT loses the reference quantity too.
    if (!editionIn({"FZ", "MY"})) {
        if (editionIn({"IT"})) {
            cbxStrictReferQty->hide();
            edtReferQtyRate->hide();
        }
        pnlCostume->hide();
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{RepairDate_Label, EditRepairDate, DayEdit, cbxStrictSerial,
                                                          cbxIsBatchPicture, cbxStrictReferQty, edtReferQtyRate,
                                                          chbIsNoneSale, edtManufacture, EditOCodeName})
            w->hide();
    }
    // isHidden reports an explicit hide(). isVisible would be false for every widget here because
    // the dialog is not on screen yet. The option is a default for new goods; a loaded record
    // overwrites it.
    if (!cbxStrictSerial->isHidden())
        cbxStrictSerial->setChecked(SysOption(53));
    cbxCyWare->setText(editionIn({"CL"}) ? QStringLiteral("是否茶楼菜品") : QStringLiteral("是否餐饮菜品"));
    cbxCyWare->setVisible(editionIn({"CY", "CL"}));
    // One edit serves three meanings: days to near expiry for SP and NZ, months of validity for YY
    // and YX, and the repair period elsewhere. Loading and saving branch on the same codes, so the
    // three places must agree.
    if (editionIn({"SP", "NZ"})) {
        RepairDate_Label->setText(QStringLiteral("近 效 期"));
        Month_Label->setText(QStringLiteral("天"));
    } else if (editionIn({"YY", "YX"})) {
        RepairDate_Label->setText(QStringLiteral("有效期(月)"));
    }
    if (editionIn({"YY", "YX"}))
        for (QCheckBox* c : {cbxCloudBarCodeLibrary, cbxUploadCloudLibrary}) {
            c->setChecked(false);
            c->hide();
        }
    if (!editionIn({"SC"})) {
        // A field the edition does not use goes with its caption.
        for (QWidget* field : {static_cast<QWidget*>(cbxProduceObject), static_cast<QWidget*>(edtBeforeDate)}) {
            field->hide();
            for (QLabel* l : findChildren<QLabel*>())
                if (l->buddy() == field)
                    l->hide();
        }
    }
}

// Replaces the built-in choices with the server's lists. A negative result keeps the built-in
// items, 0 brings the rows, and another result leaves just the blank item.
void TfrmBasicInfoWare::LoadWareCombos()
{
    const struct {
        QComboBox* box;
        const char* table;
    } lists[] = {{CmbFareType, "FareTypeInfo"}, {CmbWareSource, "WareSourceInfo"}};
    for (const auto& l : lists) {
        TClientDataSet ds;
        const int r = PrepareBasicSQL(
            ds, QStringLiteral("SELECT LongName FROM AAAAADX WHERE TableName = '%1'").arg(QLatin1String(l.table)));
        if (r < 0)
            continue;
        l.box->clear();
        // The blank item comes first so that index 0 goes on meaning that nothing is chosen.
        l.box->addItem(QString());
        if (r == 0)
            for (ds.First(); !ds.Eof(); ds.Next())
                l.box->addItem(fieldText(ds, "LongName"));
    }
}

// Sets up four numbered rows with preset names in a read-only column. As the names are filled in
// from the start, a new record saves all four rows once this page has been opened.
void TfrmBasicInfoWare::SetupLevyGrid()
{
    TStringExGrid* g = LevyDeductGrid;
    g->SetColCount(5);
    g->SetRowCount(5);
    g->SetFixedCols(1);
    g->SetFixedRows(1);
    std::vector<int> readOnly{0, 1, 0, 0, 0};
    g->SetupGridCols(5, QStringList(), {QStringLiteral("行号"), QStringLiteral("抽成名称"), QStringLiteral("抽成类型"),
                                        QStringLiteral("抽成率(％)"), QStringLiteral("抽成金额")},
                     {}, {}, {}, readOnly, {});
    g->GridCol(0)->SetCaption(QStringLiteral("行号"));
    g->GridCol(2)->SetControlType(ctCombo);
    // The texts themselves are the cell values: SaveLevyDeductions compares with the fixed-amount
    // text to get the mode, so a changed wording has to be changed there and in
    // LoadLevyDeductions.
    g->GridCol(2)->ComboItems = QStringList{QStringLiteral("按金额比率"), QStringLiteral("按固定金额")};
    g->GridCol(3)->SetDataTypePro(dpTaxRate);
    g->GridCol(4)->SetDataTypePro(dpCurrency);
    for (int r = 1; r < 5; ++r) {
        g->SetCells(0, r, QString::number(r));
        g->SetCells(1, r, QStringLiteral("预设抽成率%1").arg(r));
    }
    g->SetCol(2);
}

// ---- opening and loading ------------------------------------------------------------------------

bool TfrmBasicInfoWare::Open()
{
    // Comes before the load so that the costing method of a loaded record wins over the company
    // default. A, F and S create records and take the default; the other operations are merely
    // locked.
    ApplyCostingModeRule(Operation == 'A' || Operation == 'F' || Operation == 'S' ? 'A' : 'N');
    if (!LoadWareRecord())
        return false;
    if (Operation == 'R')
        SetViewOnly();
    // SaveRecord sends ModifyFlag to the server, which tells a change from a new record.
    if (Operation == 'M')
        ModifyFlag = 1;
    if (Operation == 'M' || Operation == 'R')
        cbxCyWare->setEnabled(false);
    // Must follow the load: it overwrites price cells with dots, and a load after it would bring
    // the hidden prices back into view.
    ApplyPriceRights();
    pgcWareInfo->setCurrentIndex(pgBasic);
    // Called by hand because setCurrentIndex emits nothing when the first tab is already current,
    // and the page would then stay disabled.
    PageShown(pgBasic);
    // With the library ticked the user begins with a barcode.
    (cbxCloudBarCodeLibrary->isChecked() ? BarCodeEdit : LongNameEdit)->setFocus();
    return true;
}

// Applies the rule that the company uses one costing method. FZ is fixed to the weighted average;
// elsewhere a SameCostingMode of 0 to 3 locks the box and, for 'A', also selects that method. A
// value of 2 gives new goods last in first out.
void TfrmBasicInfoWare::ApplyCostingModeRule(QChar c)
{
    if (editionIn({"FZ"})) {
        CostModeBox->setCurrentIndex(0);
        CostModeBox->setEnabled(false);
        return;
    }
    bool ok = false;
    // A blank or non-numeric parameter leaves ok false, and the user then chooses the method
    // freely.
    const int same = GetSysParam(QStringLiteral("SameCostingMode"), QString()).trimmed().toInt(&ok);
    if (!ok || same < 0 || same > 3)
        return;
    if (c == 'A')
        CostModeBox->setCurrentIndex(same);
    CostModeBox->setEnabled(false);
}

// Fills the form from the record SelfID names. A plain new record stops after the suggested code;
// an edit, a view or a copy goes through all fields, with the copy dropping what must not be
// repeated, such as barcodes and the short name.
bool TfrmBasicInfoWare::LoadWareRecord()
{
    TClientDataSet& ds = m_record;
    if (!LoadBasicInfoRecord('P', SelfID, ds))
        return false;
    ds.First();
    QString code = fieldText(ds, "CodeName");
    // A first entry goes into the class it was opened on, an add beside its record.
    if (Operation == 'A' || Operation == 'F')
        code = IncrementCode(GetMaxChildCode(QStringLiteral("AAAAAFT"), Operation == 'F' ? SelfID : ParentID));
    // With the option off, a plain new record starts with an empty code. For the other cases the
    // code is set further down in any event.
    if (SysOption(166))
        CodeNameEdit->setText(code);
    if (PlainNew()) {
        // Nothing is stored that could be lost, so the unit grid counts as loaded and
        // SaveWareUnits will write its rows.
        WarePriceGrid->Tag = 1;
        return true;
    }
    const bool copy = Operation == 'A' && CopyFlag == 1;
    auto f = [&ds](const char* name) { return fieldText(ds, name); };

    CodeNameEdit->setText(code);
    m_clientId = f("ClientID");
    m_clientCode = m_clientId.isEmpty() ? QString() : ycb::GetCodeNameByID(QStringLiteral("AAAAABY"), m_clientId);
    m_positionId = f("PositionID");
    LongNameEdit->setText(f("LongName"));
    // CheckWareRecord derives a short name from the full name when this is left blank, so the copy
    // gets one that suits its new name.
    NameEdit->setText(copy ? QString() : f("ShortName"));
    EditBopomofo->setText(f("Bopomofo"));
    StandardEdit->setText(f("Standard"));
    EnglishEdit->setText(f("EnglishName"));
    TrueCodeEdit->setText(f("TrueCode"));
    CarTypeEdit->setText(f("CarType"));
    TypeEdit->setText(f("WareType"));
    AreaEdit->setText(f("ProducingArea"));
    edtManufacture->setText(f("Manufacture"));

    SetUnitCell(ucUnit, 1, f("UnitName"));
    SetUnitCell(ucBillDefault, 1, QString());
    // Row 1 is the base unit, and the rates of the other units are counted against it, so its own
    // rate is 1.
    SetUnitCell(ucRate, 1, QStringLiteral("1"));
    for (const PriceField& p : kPriceFields)
        SetUnitCell(p.column, 1, f(p.field));
    // A copy gets a barcode of its own.
    if (copy)
        SetUnitCell(ucBarCode, 1, QString());
    // The links keep values behind the cells: 1 is the chosen unit, 5 the unit as last stored, 2
    // the unit's row number, 3 and 4 the loaded purchase and standard price. PurchasePrice reads 3
    // and 4 when the cells can't be used.
    SetUnitLink(1, 1, f("UnitID"));
    SetUnitLink(5, 1, f("UnitID"));
    SetUnitLink(2, 1, f("UnitRowNumber").isEmpty() ? QStringLiteral("0") : f("UnitRowNumber"));
    SetUnitLink(3, 1, f("IntoPrice"));
    SetUnitLink(4, 1, f("StandardPrice"));

    edtSaleBounty->setText(f("SaleBounty"));
    DayEdit->setText(f("UsefulLifeDay"));
    CommenTExEdit->setPlainText(f("Memo"));
    BarCodeEdit->setText(copy ? QString() : f("BarCode"));
    ClientExEdit->setText(f("ClientName"));
    PositionExEdit->setText(f("PositionName"));

    // Guards against stored numbers the box has no item for: an index of 7 in a box of four items
    // becomes 0 instead of an empty selection.
    auto index = [](QComboBox* box, int i) { box->setCurrentIndex(i >= 0 && i < box->count() ? i : 0); };
    index(cbxInputQtyMode, fieldInt(ds, "InputQtyMode"));
    index(cbxBarCodeMode, fieldInt(ds, "BarCodeMode"));
    index(CostModeBox, fieldInt(ds, "CostingMode"));
    DayEdit->setEnabled(CostModeBox->currentIndex() != 0);
    cbxStrictSerial->setChecked(fieldInt(ds, "StrictSerial") == 1);
    cbxStrictReferQty->setChecked(fieldInt(ds, "StrictReferQty") == 1);
    cbxSpecialPrice->setChecked(fieldInt(ds, "SpecialPrice") == 1);
    // Remembers whether the server's record has this column at all; without it the box keeps its
    // state.
    m_hasWeighField = ds.FindField(QStringLiteral("IsWeighWare")) != nullptr;
    if (m_hasWeighField)
        cbxIsWeighWare->setChecked(fieldInt(ds, "IsWeighWare") == 1);

    edtReferQtyRate->setText(f("ReferQtyRate"));
    chbIsNoneSale->setChecked(fieldInt(ds, "IsNoneSale") == 1);
    EditOCodeName->setText(f("OCodeName"));
    EditBrandName->setText(f("BrandName"));
    EditLevels->setText(f("Levels"));
    EditComeTaxRate->setText(f("ComeTaxRate"));
    EditOutTaxRate->setText(f("OutTaxRate"));
    index(CmbFareType, fieldInt(ds, "FareType"));
    CmbWareSource->setCurrentText(f("WareSourceCode"));

    // The same edition split as in SetupByEdition. SaveRecord sends the value back to the matching
    // argument and 0 to the other two.
    if (editionIn({"SP", "NZ"}))
        EditRepairDate->setText(f("AdjacentLifeDay"));
    else if (editionIn({"YY", "YX"}))
        EditRepairDate->setText(f("UsefulLifeMonth"));
    else
        EditRepairDate->setText(f("RepairDate"));

    EditStandStockQty->setText(f("StandStockQty"));
    EditMaxstockQty->setText(f("WarningUP"));
    EditMinstockQty->setText(f("WarningDown"));
    index(cbxProduceObject, fieldInt(ds, "ProduceObject"));
    cbxIsServiceWare->setChecked(fieldInt(ds, "IsServiceWare") == 1);
    cbxIsNotOnSale->setChecked(fieldInt(ds, "IsNotOnSale") == 1);
    cbxIsBatchPicture->setChecked(fieldInt(ds, "IsBatchPicture") == 1);
    // Kept apart from the radio buttons, because SaveRecord takes the buttons into account only
    // when the combo page has been loaded and otherwise sends this stored value.
    m_isComboWare = QString::number(fieldInt(ds, "IsComboWare"));
    if (QAbstractButton* b = rgIsComboWare->button(fieldInt(ds, "IsComboWare") == 1 ? 1 : 0))
        b->setChecked(true);
    // setChecked does not emit clicked, so the effects of a service item on the form have to be
    // applied by a direct call.
    if (cbxIsServiceWare->isChecked())
        ServiceWareClick();

    edtBeforeDate->setText(f("BeforeDate"));
    edtNearUsefulLifee->setText(f("NearUsefulLifee"));
    m_stockId = f("DefaultStockID");
    edtDefaultStock->setText(f("DefaultStockName"));
    edtMinOrderQty->setText(f("MinOrderQty"));
    index(cbPercentAgeType, fieldInt(ds, "PercentAgeType"));
    PercentAgeTypeChange();

    DeductEdit->setText(f("DeductRate"));
    for (int i = 0; i < 5; ++i)
        EditVipMemberDis[i]->setText(f(("VipMemberDis" + QByteArray::number(i + 1)).constData()));
    cbxIsWareIntegral->setChecked(fieldInt(ds, "IsWareIntegral") == 1);
    edtWareIntegralValue->setText(f("WareIntegralValue"));
    EditPriceGradeCode->setText(f("PriceGradeCode"));

    for (int i = 0; i < kFormulaRows; ++i) {
        const QString prefix = formulaFieldPrefix(i + 1);
        const QString base = fieldText(ds, (prefix + QStringLiteral("Formula")).toLatin1().constData());
        const QString op = fieldText(ds, (prefix + QStringLiteral("Symbol")).toLatin1().constData());
        const QString add = fieldText(ds, (prefix + QStringLiteral("Add")).toLatin1().constData());
        const PriceFormula row = normalized({ParseInt(base), ParseInt(op), ParseFloat(add)});
        // Without the block, a changed base would call SetPriceManagerEnabled for a row that is
        // only half loaded. The call with -1 further down sets the locks once all rows are filled.
        QSignalBlocker block(cbBase[i]);
        cbBase[i]->setCurrentIndex(row.base);
        cbOperator[i]->setCurrentIndex(row.op);
        edtValue[i]->setText(add.isEmpty() ? QStringLiteral("0") : add);
    }
    // Stored as a fraction, shown as a percentage: 0.95 becomes 95. SaveRecord divides by 100
    // again.
    edtBuyDiscount->setText(RoundByKindText(4, ParseFloat(f("BuyDiscount")) * 100));
    edtSaleDiscount->setText(RoundByKindText(4, ParseFloat(f("SaleDiscount")) * 100));
    m_udiId = f("UDIBarCodeID").isEmpty() ? QStringLiteral("0") : f("UDIBarCodeID");
    for (int i = 0; i < 10; ++i)
        edtCustomField[i]->setText(f(("CustomField" + QByteArray::number(i + 1)).constData()));
    SetPriceManagerEnabled(-1);
    m_ossPicUrl = f("OssPicUrl");

    // A Tag of 0 says that the rows are not in the grid. Saving replaces rows by deleting and
    // inserting, so it must skip a grid in this state or it would delete rows nobody has seen.
    // ExtraCodesTouched does the same for the extra codes.
    WarePriceGrid->Tag = 0;
    LevyDeductGrid->Tag = 0;
    ExtraCodesTouched = false;
    LoadWareUnits(SelfID);
    if (editionIn({"CY", "CL"}))
        cbxCyWare->setChecked(fieldInt(ds, "isCyWare") == 1);

    TField* image = ds.FindField(QStringLiteral("UserImage"));
    // The original bytes are kept for saving; the label shows a scaled pixmap only. A picture Qt
    // can't decode is not displayed but is still written back unchanged.
    m_picture = image && !image->IsNull() ? image->Value().toByteArray() : QByteArray();
    QPixmap pixmap;
    if (!m_picture.isEmpty() && pixmap.loadFromData(m_picture))
        Image1->setPixmap(pixmap.scaled(Image1->size(), Qt::KeepAspectRatio));
    else
        Image1->clear();

    // Once the goods are in use, the costing method and the serial, reference quantity and service
    // switches are frozen, as existing bookings were made under them. A copy is not affected
    // because the test applies to 'M' alone.
    if (Operation == 'M' && SrvCheckWareUsed(SelfID) == -1)
        for (QWidget* w : std::initializer_list<QWidget*>{CostModeBox, cbxStrictSerial, cbxStrictReferQty,
                                                          cbxIsServiceWare})
            w->setEnabled(false);
    return true;
}

// Loads the additional units into the grid from row 2 down; row 1 has already been filled from the
// goods record. Loading ends at the last grid row even if the dataset has more.
void TfrmBasicInfoWare::LoadWareUnits(const QString& wareId)
{
    WarePriceGrid->Tag = 1;
    if (PlainNew() || wareId.trimmed().isEmpty())
        return;
    TClientDataSet ds;
    const int r = SrvLoadWareUnits(wareId, ds);
    if (!ShowResultCodeMessage(r))
        return;
    const bool copy = Operation == 'A' && CopyFlag == 1;
    int row = 2;
    for (ds.First(); !ds.Eof() && row < WarePriceGrid->RowCount(); ds.Next(), ++row) {
        SetUnitCell(ucUnit, row, fieldText(ds, "UnitName"));
        // The number from the server is turned into display text here, and billDefaultCode turns
        // it back when the unit is saved.
        SetUnitCell(ucBillDefault, row, billDefaultText(fieldInt(ds, "BillDefault")));
        SetUnitCell(ucRate, row, fieldText(ds, "UnitRate"));
        for (const PriceField& p : kPriceFields)
            SetUnitCell(p.column, row, fieldText(ds, p.field));
        // A unit barcode names one goods record: a copy starts without it.
        if (copy)
            SetUnitCell(ucBarCode, row, QString());
        SetUnitLink(1, row, fieldText(ds, "UnitID"));
        SetUnitLink(5, row, fieldText(ds, "UnitID"));
        SetUnitLink(2, row, fieldText(ds, "UnitRowNumber"));
        SetUnitLink(3, row, fieldText(ds, "IntoPrice"));
        SetUnitLink(4, row, fieldText(ds, "StandardPrice"));
    }
    ds.Close();
}

// Reads the extra codes that belong to the goods as a whole, that is, the rows with a blank UnitID
// and mode 2. False means that there is no stored record to read from, and the list then stays as
// it is.
bool TfrmBasicInfoWare::LoadWareExtraCodes(const QString& wareId)
{
    ExtraCodesTouched = true;
    if (PlainNew() || wareId.trimmed().isEmpty())
        return false;
    TClientDataSet ds;
    ExtraCodes.clear();
    const int r = PrepareBasicSQL(ds, QStringLiteral("SELECT * FROM AAAAAFV WHERE ISNULL(UnitID, '') = '' AND "
                                                     "MultiMode = 2 AND WareID = %1 ORDER BY IndexID")
                                          .arg(QuotedSql(wareId)));
    // A barcode finds one goods record: a copy keeps the codes but not the barcodes.
    const bool copy = Operation == 'A' && CopyFlag == 1;
    if (r == 0)
        for (ds.First(); !ds.Eof(); ds.Next())
            ExtraCodes.append({fieldText(ds, "CodeName"), copy ? QString() : fieldText(ds, "BarCode")});
    ds.Close();
    return true;
}

// Runs on the first visit to the price page. The rows are placed in LevyIndex order from grid row
// 1, over the preset names.
void TfrmBasicInfoWare::LoadLevyDeductions(const QString& wareId)
{
    LevyDeductGrid->Tag = 1;
    if (PlainNew() || wareId.trimmed().isEmpty())
        return;
    TClientDataSet ds;
    if (PrepareBasicSQL(ds, QStringLiteral("SELECT * FROM AAAACDF WHERE WareID = %1 ORDER BY LevyIndex, IndexID")
                                .arg(QuotedSql(wareId)))
        != 0)
        return;
    int row = 1;
    for (ds.First(); !ds.Eof() && row < LevyDeductGrid->RowCount(); ds.Next(), ++row) {
        LevyDeductGrid->SetCells(1, row, fieldText(ds, "LevyName"));
        // Mode 1 is the fixed amount, and other numbers are shown as the percentage.
        // SaveLevyDeductions reverses this by comparing the text.
        LevyDeductGrid->SetCells(2, row, fieldInt(ds, "LevyMode") == 1 ? QStringLiteral("按固定金额")
                                                                       : QStringLiteral("按金额比率"));
        LevyDeductGrid->SetCells(3, row, fieldText(ds, "LevyRate"));
        LevyDeductGrid->SetCells(4, row, fieldText(ds, "LevySumTo"));
    }
}

void TfrmBasicInfoWare::LoadUdiRuleCombo()
{
    cbxUDIBarCode->clear();
    // The blank entry carries "0", the id that stands for no rule. LoadWareRecord also turns an
    // empty id into "0", so findData matches this entry.
    cbxUDIBarCode->addItem(QString(), QStringLiteral("0"));
    TClientDataSet ds;
    if (PrepareBasicSQL(ds, QStringLiteral("SELECT IndexID, Name, Memo FROM AAAACIL")) == 0)
        for (ds.First(); !ds.Eof(); ds.Next())
            cbxUDIBarCode->addItem(fieldText(ds, "Name") + QLatin1Char('(') + fieldText(ds, "Memo") + QLatin1Char(')'),
                                   fieldText(ds, "IndexID"));
    const int at = cbxUDIBarCode->findData(m_udiId);
    // An id that is not in the list selects the blank entry, and SaveRecord then stores "0"
    // because it reads the data of the selected item.
    cbxUDIBarCode->setCurrentIndex(at >= 0 ? at : 0);
}

// Shows the server's quantities and the figures derived from them. If the call fails, the fields
// and the grid stay empty and no further query is made.
void TfrmBasicInfoWare::LoadStockPage()
{
    TClientDataSet ds;
    if (SrvLoadWareStockQty(SelfID, ds) != 0)
        return;
    ds.First();
    const double stock = ParseFloat(fieldText(ds, "StockQuantity"));
    const double sale = ParseFloat(fieldText(ds, "OrderSaleQuantity"));
    const double buy = ParseFloat(fieldText(ds, "OrderBuyQuantity"));
    EditStockQty->setText(fieldText(ds, "StockQuantity"));
    EditInWayQty->setText(fieldText(ds, "OrderBuyQuantity"));
    EditNeed->setText(fieldText(ds, "OrderSaleQuantity"));
    EditBorrow->setText(fieldText(ds, "BorrowQuantity"));
    EditLend->setText(fieldText(ds, "LendQuantity"));
    // The arguments are stock, open sales and open purchases, in that order. All three are
    // doubles, so the compiler won't notice a swap.
    const StockFigures figures = stockFigures(stock, sale, buy);
    EditCanSaleQty->setText(RoundByKindText(1, figures.sellable));
    EditDynamic->setText(RoundByKindText(1, figures.dynamic));
    EditWanting->setText(RoundByKindText(1, figures.shortage));
    // New goods have no stock of their own, and a copy must not show that of its source, so the
    // breakdown is read for existing records only.
    if ((Operation == 'M' || Operation == 'R') && !SelfID.trimmed().isEmpty())
        LoadWareStockIntoGrid(SelfID, LongNameEdit->text(), IsOpeningPending() ? QStringLiteral("I") : QString(), ParentID,
                              StockGrid, GetCompanyID());
}

// Loads a page once and enables it afterwards. Later visits return at the first test, so input on
// a page is not overwritten when the user switches tabs. An index of -1, which Qt reports when no
// tab is current, is refused too.
void TfrmBasicInfoWare::PageShown(int index)
{
    if (index < 0 || index >= m_pageLoaded.size() || m_pageLoaded[index])
        return;
    m_pageLoaded[index] = true;
    switch (index) {
    case pgPrice:
        LoadLevyDeductions(SelfID);
        LoadUdiRuleCombo();
        break;
    case pgStock:
        LoadStockPage();
        break;
    case pgCustom:
        LoadMultiPictures(SelfID);
        break;
    case pgCombo:
        LoadComboWares(SelfID);
        break;
    case pgPicture:
        LoadEnhancedPictures(SelfID);
        break;
    default:
        break;
    }
    // Only the page itself is enabled; widgets locked by SetViewOnly, by the rights or by a
    // formula stay locked.
    pgcWareInfo->widget(index)->setEnabled(true);
}

// Turns the dialog into a viewer. Text fields and grids become read-only rather than disabled, so
// their content can still be selected, while boxes and buttons are disabled.
void TfrmBasicInfoWare::SetViewOnly()
{
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->setReadOnly(true);
    for (QPlainTextEdit* e : findChildren<QPlainTextEdit*>())
        e->setReadOnly(true);
    for (TStringExGrid* g : findChildren<TStringExGrid*>())
        g->SetReadOnly(true);
    for (QComboBox* c : findChildren<QComboBox*>())
        c->setEnabled(false);
    for (QCheckBox* c : findChildren<QCheckBox*>())
        c->setEnabled(false);
    Image1->setEnabled(false);
    for (QAbstractButton* b : rgIsComboWare->buttons())
        b->setEnabled(false);
    // Listed one by one instead of searched for by type, so that the dialog's remaining buttons,
    // such as the one that closes it, go on working.
    for (QPushButton* b : {Calculate_Button, bbAddPic, bbDeletePic, spUploadPicTop, spUploadPicDown, sbMoveOnePic1,
                           sbMoveOnePic2, sbMoveAllPic1, sbMoveAllPic2})
        b->setEnabled(false);
    // This blocks F2 as well, since keyPressEvent asks whether the button is enabled.
    Ok_Button->setEnabled(false);
}

// Checks three rights: seeing prices, changing prices and seeing purchase prices. Hidden cells are
// overwritten with dots, so the code that saves must never read them as numbers; SaveRecord skips
// all prices without the first two rights, and PurchasePrice covers the third.
void TfrmBasicInfoWare::ApplyPriceRights()
{
    m_pricesVisible = CheckRight(521, 1, false);
    m_pricesEditable = CheckRight(521, 3, false);
    m_purchaseVisible = CheckRight(529, 1, false);
    auto mask = [this](int column) {
        for (int r = 1; r < WarePriceGrid->RowCount(); ++r)
            SetUnitCell(column, r, QStringLiteral("..."));
    };
    if (!m_pricesVisible) {
        WarePriceGrid->setEnabled(false);
        for (int c = ucPrep1; c <= ucOssPic; ++c)
            mask(c);
        gbExp->setEnabled(false);
    }
    if (!m_pricesEditable) {
        WarePriceGrid->SetReadOnly(true);
        gbExp->setEnabled(false);
    }
    // Here the grid itself stays usable and only the two purchase columns are locked. Their true
    // values remain in links 3 and 4 and are saved from there.
    if (!m_purchaseVisible)
        for (int c : {int(ucInto), int(ucStandard)}) {
            WarePriceGrid->GridCol(UnitPos(c))->SetReadOnly(true);
            mask(c);
        }
}

// ---- field rules --------------------------------------------------------------------------------

void TfrmBasicInfoWare::LongNameEditExit()
{
    if (!m_nameTyped)
        return;
    m_nameTyped = false;
    EditBopomofo->setText(ycb::GetPinYinCode(LongNameEdit->text()));
    NameEdit->setText(ShortNameOf(LongNameEdit->text()));
}

// MY allows the weighted average and the manual method only and ties the colour and size rules to
// that choice: manual sets quantity mode 3 (no management) and barcode mode 2 (choose by hand),
// the average sets both to 0.
void TfrmBasicInfoWare::CostModeBoxChange()
{
    if (editionIn({"MY"})) {
        if (CostModeBox->currentIndex() == 1 || CostModeBox->currentIndex() == 2) {
            Warn(QStringLiteral("错误"), QStringLiteral("母婴版不能使用先进先出和后进先出法！!"));
            CostModeBox->setCurrentIndex(0);
        }
        const bool chosen = CostModeBox->currentIndex() == 3;
        cbxInputQtyMode->setCurrentIndex(chosen ? 3 : 0);
        cbxBarCodeMode->setCurrentIndex(chosen ? 2 : 0);
    }
    DayEdit->setEnabled(CostModeBox->currentIndex() != 0);
}

void TfrmBasicInfoWare::DeductEditExit()
{
    if (ParseFloat(DeductEdit->text()) <= 100)
        return;
    Warn(QStringLiteral("错误"), QStringLiteral("倒扣率必须小于100%！"), QStringLiteral("stop"));
    DeductEdit->clear();
    DeductEdit->setFocus();
}

// Keeps a discount between 0 and 100, both included. An entry of 120 brings the warning and goes
// back to 100, with the focus returned to the field.
void TfrmBasicInfoWare::DiscountExit(QLineEdit* e)
{
    // An emptied discount means full price, not a price of nothing.
    if (e->text().trimmed().isEmpty()) {
        e->setText(QStringLiteral("100"));
        return;
    }
    const double v = ParseFloat(e->text());
    if (v >= 0 && v <= 100)
        return;
    Warn(QStringLiteral("警告！"), QStringLiteral("折扣率必须在0 到100之间!"));
    e->setText(QStringLiteral("100"));
    e->setFocus();
}

// Rounds before it tests the range, so the value judged is the one that will be saved. Outside 0
// to 100 the rate falls back to 0, whereas a discount falls back to 100, as each of these is the
// neutral value.
void TfrmBasicInfoWare::TaxRateExit(QLineEdit* e)
{
    e->setText(RoundByKindText(5, ParseFloat(e->text())));
    const double v = ParseFloat(e->text());
    if (v >= 0 && v <= 100)
        return;
    Warn(QStringLiteral("警告！"), QStringLiteral("税率必须在0 到100之间!"));
    e->setText(QStringLiteral("0"));
    e->setFocus();
}

// Switches the commission field between hidden, amount and rate. The value is kept when the type
// changes; only its caption and visibility differ.
void TfrmBasicInfoWare::PercentAgeTypeChange()
{
    const int i = cbPercentAgeType->currentIndex();
    lblSaleTC->setVisible(i > 0);
    edtSaleBounty->setVisible(i > 0);
    lblSaleTC->setText(i == 1 ? QStringLiteral("提成金额") : QStringLiteral("提成比率"));
}

// With a row number it sets that formula's locks and, if the base allows no calculation, resets
// operator and value. With -1, used after loading, it unlocks rows that have a base and resets
// nothing.
void TfrmBasicInfoWare::SetPriceManagerEnabled(int row)
{
    if (row >= 0) {
        const bool on = formulaEditable(cbBase[row]->currentIndex());
        if (!on) {
            cbOperator[row]->setCurrentIndex(0);
            edtValue[row]->setText(QStringLiteral("0"));
        }
        cbOperator[row]->setEnabled(on);
        edtValue[row]->setReadOnly(!on);
        return;
    }
    for (int i = 0; i < kFormulaRows; ++i)
        if (cbBase[i]->isEnabledTo(pgcWareInfo->widget(pgPrice)) && cbBase[i]->currentIndex() != 0) {
            cbOperator[i]->setEnabled(true);
            edtValue[i]->setReadOnly(false);
        }
}

// Lets the user choose a client, a storage position or a warehouse, depending on the field.
// Cancelling leaves both the text and the stored id as they were.
void TfrmBasicInfoWare::PickRecord(QLineEdit* e, bool byText)
{
    if (Operation == 'R')
        return;
    const QChar kind = e == ClientExEdit ? QChar('B') : e == PositionExEdit ? QChar('O') : QChar('K');
    QString id, name;
    if (!SelectBasicRecord(kind, byText ? '2' : '0', e->text(), 0, id, name) || id.isEmpty())
        return;
    e->setText(name);
    if (e == ClientExEdit) {
        m_clientId = id;
        // The code has no field in this dialog; GetRecordValue hands it to the list as column 13.
        m_clientCode = ycb::GetCodeNameByID(QStringLiteral("AAAAABY"), id);
    } else if (e == PositionExEdit) {
        m_positionId = id;
    } else {
        m_stockId = id;
    }
}

// Keeps text and id together when a picker field is left: an emptied text drops the id, and a text
// typed while no id is set is removed. Read-only fields are passed over, so viewing a record
// changes nothing.
void TfrmBasicInfoWare::PickerExit(QLineEdit* e)
{
    if (e->isReadOnly())
        return;
    // A reference, so that clearing it below clears the member that belongs to this field.
    QString& id = e == ClientExEdit ? m_clientId : e == PositionExEdit ? m_positionId : m_stockId;
    // A text never stands without its record.
    if (e->text().trimmed().isEmpty())
        id.clear();
    else if (id.isEmpty())
        e->clear();
    if (e == ClientExEdit && m_clientId.isEmpty())
        m_clientCode.clear();
}

void TfrmBasicInfoWare::MultiNumberButtonClick(QLineEdit* e)
{
    if (e->isReadOnly())
        return;
    // The stored codes are fetched on the first click. Opening the editor on an unread list would
    // make the save replace the stored codes with an empty or partial set.
    if (!ExtraCodesTouched)
        LoadWareExtraCodes(SelfID);
    ExtraCodesTouched = true;
    EditWareExtraCodes(ExtraCodes);
}

// Handles what the child widgets don't report by signals: clicks on pictures, Esc in the grids and
// the focus of the unit grid. Returning true ends the event here; the focus events are only
// observed and go on to the base class.
bool TfrmBasicInfoWare::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        Image1MouseDown();
        return true;
    }
    // Recognises the thumbnails by their parent and type, so labels added later need no entry
    // here. The Tag property tells AllPicImageClick which one was clicked.
    if (SBoxPicture && event->type() == QEvent::MouseButtonRelease && watched->parent() == SBoxPicture->widget()
        && qobject_cast<QLabel*>(watched)) {
        AllPicImageClick(watched->property("Tag").toInt());
        return true;
    }
    // While a cell is being edited, Esc is left to the grid, so that it ends the editing and not
    // the dialog.
    auto* grid = qobject_cast<TStringExGrid*>(watched);
    if (grid && (grid == WarePriceGrid || grid == LevyDeductGrid) && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !grid->EditorMode()) {
        // Esc in a grid asks the dialog's save question, as it does in the edits.
        TfrmMasterEditDialog::keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    if (watched == WarePriceGrid) {
        if (event->type() == QEvent::FocusIn) {
            // Entering the grid marks its rows as current, so that SaveWareUnits writes them.
            WarePriceGrid->Tag = 1;
        } else if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // A message or picker over the dialog, or the grid's own cell editor, is no leaving.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                QTimer::singleShot(0, this, [this] {
                    // Read after a pass through the event loop, because during FocusOut the new
                    // focus widget is not settled yet. The dialog is the timer's context, so the
                    // call is dropped if the dialog is gone by then.
                    QWidget* now = QApplication::focusWidget();
                    if (now == WarePriceGrid || WarePriceGrid->isAncestorOf(now))
                        return;
                    const int row = WarePriceGrid->Row();
                    // A unit text without an id in link 1 was never matched to a unit and is
                    // removed, for the current row only.
                    if (row > 0 && UnitLink(1, row).isEmpty())
                        SetUnitCell(ucUnit, row, QString());
                });
        }
    }
    return TfrmMasterEditDialog::eventFilter(watched, event);
}

// F2 saves, F4 to F6 open the first three tabs, and Enter goes to the barcode handling before the
// base class sees it.
void TfrmBasicInfoWare::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F2:
        // Going through the button gives F2 the same path as a mouse click and respects a disabled
        // button in view mode.
        if (Ok_Button->isEnabled())
            Ok_Button->click();
        return;
    case Qt::Key_F4:
    case Qt::Key_F5:
    case Qt::Key_F6:
        // The key codes are consecutive, so F6 minus F4 gives tab 2, the stock page. A hidden tab
        // is not opened.
        if (pgcWareInfo->isTabVisible(event->key() - Qt::Key_F4))
            pgcWareInfo->setCurrentIndex(event->key() - Qt::Key_F4);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // When BarcodeEnter has used the key, the base class must not act on it a second time.
        if (BarcodeEnter())
            return;
        TfrmMasterEditDialog::keyPressEvent(event);
        return;
    default:
        TfrmMasterEditDialog::keyPressEvent(event);
    }
}

// Writes the two cloud switches whatever the result is, so a choice made in a cancelled dialog is
// remembered as well.
void TfrmBasicInfoWare::done(int result)
{
    WriteClientIni(QStringLiteral("IsCloudBarCodeLibrary"), BoolToText(cbxCloudBarCodeLibrary->isChecked()),
                   QStringLiteral("ClientConfig"));
    WriteClientIni(QStringLiteral("IsUploadCloudLibrary"), BoolToText(cbxUploadCloudLibrary->isChecked()),
                   QStringLiteral("ClientConfig"));
    TfrmMasterEditDialog::done(result);
}

// ---- checking and saving ------------------------------------------------------------------------

bool TfrmBasicInfoWare::CheckWareRecord()
{
    auto refuse = [this](QWidget* focus, const QString& text) {
        // The focus target lies on the basic page and could not take the focus while another tab
        // covers it.
        pgcWareInfo->setCurrentIndex(pgBasic);
        Warn(QStringLiteral("警告！"), text);
        if (focus)
            focus->setFocus();
        return false;
    };
    if (RemoveSpaces(NameEdit->text()).isEmpty())
        NameEdit->setText(ShortNameOf(LongNameEdit->text()));
    if (LongNameEdit->text().trimmed() == QStringLiteral("库存商品"))
        return refuse(LongNameEdit, QStringLiteral("全名不能为库存商品!"));
    if (IsBlank(LongNameEdit->text()))
        return refuse(LongNameEdit, QStringLiteral("全名不能为空!"));
    // A unit name typed and saved without leaving its cell is resolved as leaving it would.
    if (!cbxIsServiceWare->isChecked())
        for (int r = 1; r < WarePriceGrid->RowCount(); ++r) {
            const QString name = UnitCell(ucUnit, r).trimmed();
            // Rows without a unit, or with one already matched, need no lookup.
            if (name.isEmpty() || !UnitLink(1, r).isEmpty())
                continue;
            // Cleared before each lookup so that the id of an earlier row can't be taken for this
            // one.
            m_foundUnitId.clear();
            if (LookupOrCreateUnit(name) == 0 || IsDuplicateUnit(r, m_foundUnitId)) {
                pgcWareInfo->setCurrentIndex(pgBasic);
                WarePriceGrid->SetRow(r);
                return false;
            }
            SetUnitLink(1, r, m_foundUnitId);
        }
    // The rate has to be above 0 in each row that has a unit. Written as a negation, the test also
    // refuses a value that is not a number.
    for (int r = 1; r < WarePriceGrid->RowCount(); ++r)
        if (!UnitCell(ucUnit, r).trimmed().isEmpty() && !(ParseFloat(UnitCell(ucRate, r)) > 0)) {
            pgcWareInfo->setCurrentIndex(pgBasic);
            WarePriceGrid->SetRow(r);
            WarePriceGrid->SetCol(UnitPos(ucRate));
            Warn(QStringLiteral("警告！"), QStringLiteral("单位换算率不能为空或小于等于零！"));
            return false;
        }
    // Comes after the loop that matches units, since it looks at the unit id and a name just typed
    // has none before that.
    if (cbxIsNotOnSale->isVisible() && cbxIsNotOnSale->isChecked() && UnitLink(1, 1).trimmed().isEmpty())
        return refuse(WarePriceGrid, QStringLiteral("勾上了订货商城，必须录入商品单位!"));
    // The switch sits on the combo page, so it changes only with the page's rows loaded; stored
    // components of a page never shown are not in the grid and count as there.
    if (rgIsComboWare->checkedId() == 1 && ComboGrid->Tag == 1 && !HasComboRows()) {
        Warn(QStringLiteral("提示信息"), QStringLiteral("设置为套餐商品必须录入套餐明细！"));
        return false;
    }
    return true;
}

QString TfrmBasicInfoWare::PurchasePrice(int row, bool standard) const
{
    if (!m_purchaseVisible || SysOption(23))
        return UnitLink(standard ? 4 : 3, row);
    return UnitCell(standard ? ucStandard : ucInto, row);
}

// Stores the record in stages: master data, prices, extra fields, then units and the other
// dependent rows. Each later stage needs the id from the first. False keeps the dialog open with
// the user's input.
bool TfrmBasicInfoWare::SaveRecord()
{
    // An add is stored beside the record it started from, so the parent is the key. The other
    // operations work on SelfID itself.
    const QString key = Operation == 'A' ? ParentID : SelfID;
    if (!CheckWareRecord())
        return false;
    // If the combo page was never loaded, the radio buttons say nothing about the goods'
    // components, and the stored value is sent instead.
    if (ComboGrid->Tag == 1)
        m_isComboWare = QString::number(rgIsComboWare->checkedId() == 1 ? 1 : 0);
    const QString edition = AppInfo().IndustryCode;
    const bool sp = editionIn({"SP", "NZ"}), yy = editionIn({"YY", "YX"});
    const QVariant picture = m_picture.isEmpty() ? QVariant() : QVariant(m_picture);
    // The server call takes its arguments by position, so the order here is part of the interface.
    // The edit for the period fills the months argument for YY and YX, the near-expiry argument
    // for SP and NZ, and neither for other editions, where it goes out with the extra fields.
    const QVariantList args{
        GetUserID(), GetCompanyID(), edition, ModifyFlag, key, QStringLiteral("AAAAAFT"), LongNameEdit->text(),
        NameEdit->text(), CodeNameEdit->text(), StandardEdit->text(), TypeEdit->text(), EnglishEdit->text(),
        TrueCodeEdit->text(), CarTypeEdit->text(), AreaEdit->text(), UnitLink(1, 1), QStringLiteral("0"),
        ParseFloat(edtBuyDiscount->text()) / 100, ParseFloat(edtSaleDiscount->text()) / 100,
        yy ? ParseInt(EditRepairDate->text()) : 0, ParseInt(DayEdit->text()), sp ? ParseInt(EditRepairDate->text()) : 0,
        CostModeBox->currentIndex(), CommenTExEdit->toPlainText(), EditBopomofo->text(), BarCodeEdit->text(),
        flag(cbxStrictSerial), flag(cbxStrictReferQty), flag(cbxSpecialPrice), flag(cbxIsWeighWare),
        ParseFloat(edtReferQtyRate->text()), picture, RowNo, flag(cbxCyWare), cbxInputQtyMode->currentIndex(),
        cbxBarCodeMode->currentIndex(), m_clientId, m_positionId, ParseFloat(DeductEdit->text()),
        edtManufacture->text(), flag(cbxIsNotOnSale), flag(cbxIsBatchPicture)};
    NewID.clear();
    const int code = SrvSaveBasicRecord(1002, args, NewID);
    if (!ReportSaveResult(code, saveMessages()))
        return false;
    const QString id = NewID;

    // Both rights are needed because the grid holds dots instead of prices when they may not be
    // seen; writing those cells would destroy the stored prices.
    const bool prices = CheckRight(521, 1, false) && CheckRight(521, 3, false);
    if (prices) {
        QVariantList p{GetUserID(), GetCompanyID(), id, 0};
        auto cell = [this](int column) { return ParseFloat(UnitCell(column, 1)); };
        p << cell(ucRetail);
        for (int c = ucPrep1; c <= ucPrep6; ++c)
            p << cell(c);
        p << cell(ucInLimit) << cell(ucMinPrice) << cell(ucShop) << cell(ucAllot)
          << ParseFloat(PurchasePrice(1, false)) << cell(12) << cell(13) << cell(14)
          << ParseFloat(PurchasePrice(1, true)) << ParseFloat(edtSaleBounty->text());
        for (int c = ucMember1; c <= ucMarket; ++c)
            p << cell(c);
        // The formulas go out by kind, not by row: all bases, then all operators, then all values.
        // Merging the three loops would mix up the arguments.
        for (int i = 0; i < kFormulaRows; ++i)
            p << cbBase[i]->currentIndex();
        for (int i = 0; i < kFormulaRows; ++i)
            p << cbOperator[i]->currentIndex();
        for (int i = 0; i < kFormulaRows; ++i)
            p << ParseFloat(edtValue[i]->text());
        p << QString();
        SrvSaveWarePrices(p);
    }

    // With the combo still empty the index is -1 and the count 0, so neither branch runs and the
    // rule id read with the record is sent back.
    if (cbxUDIBarCode->currentIndex() >= 0)
        m_udiId = cbxUDIBarCode->currentData().toString();
    else if (cbxUDIBarCode->count() > 0)
        m_udiId = QStringLiteral("0");
    QVariantList x{GetUserID(), GetCompanyID(), id, EditOCodeName->text(), EditBrandName->text(), EditLevels->text(),
                   ParseFloat(EditComeTaxRate->text()), ParseFloat(EditOutTaxRate->text()), CmbFareType->currentIndex(),
                   CmbWareSource->currentText(), flag(chbIsNoneSale),
                   sp || yy ? 0.0 : ParseFloat(EditRepairDate->text())};
    for (QLineEdit* e : EditVipMemberDis)
        x << ParseFloat(e->text());
    x << flag(cbxIsWareIntegral) << ParseFloat(edtWareIntegralValue->text()) << EditPriceGradeCode->text()
      << cbPercentAgeType->currentIndex() << ParseFloat(EditMaxstockQty->text()) << ParseFloat(EditMinstockQty->text())
      << ParseFloat(EditStandStockQty->text()) << cbxProduceObject->currentIndex() << ParseInt(edtBeforeDate->text())
      << ParseInt(edtNearUsefulLifee->text()) << ParseFloat(edtMinOrderQty->text()) << flag(cbxIsServiceWare)
      << ParseInt(m_isComboWare) << m_stockId << m_udiId;
    for (QLineEdit* e : edtCustomField)
        x << e->text();
    SrvSaveWareExtra(x);

    // Without the price rights the unit rows hold dots and are not written. That counts as stored,
    // since there is nothing to try again.
    const bool unitsStored = !prices || SaveWareUnits(id);
    SaveWareExtraCodes(id);
    SaveLevyDeductions(id);
    SaveComboWares(id);
    SaveMultiPictures(id);
    SaveEnhancedPictures(id);
    if (!unitsStored) {
        // The master record is stored: a second try modifies it instead of adding another.
        if (Operation == 'A' || Operation == 'F' || Operation == 'S') {
            m_savedOperation = Operation;
            m_savedSelfID = SelfID;
        }
        Operation = 'M';
        ModifyFlag = 1;
        SelfID = id;
        ParentID = ParentOf(id);
        return false;
    }
    // The callback reads the dialog's widgets, so the receiver may use it only while this dialog
    // exists.
    if (OnSaved)
        OnSaved(m_savedOperation.isNull() ? Operation : m_savedOperation,
                m_savedOperation.isNull() ? SelfID : m_savedSelfID,
                [this](bool hidden, int column, QString& text) { return GetRecordValue(hidden, column, text); });
    if (cbxUploadCloudLibrary->isChecked())
        UploadToCloudLibrary();
    return true;
}

// Replaces the stored additional units with the grid rows from 2 on: one "D" call removes them,
// then an "I" call stores each row. True also covers the case that there was nothing to write.
bool TfrmBasicInfoWare::SaveWareUnits(const QString& wareId)
{
    if (WarePriceGrid->Tag == 0)
        return true;
    QVariantList d{GetUserID(), GetCompanyID(), QStringLiteral("D"), wareId, QString(), 0, 0, 0.0};
    // The call expects 31 arguments for both actions. The "D" call fills up with zeros, except
    // that 19 and 30, the barcode and the picture address, must be text.
    while (d.size() < 31)
        d << 0.0;
    d[19] = QString();
    d[30] = QString();
    if (SrvSaveWareUnit(d) < 0) {
        Warn(QStringLiteral("提示信息"), saveMessages().value(-1));
        return false;
    }
    // Numbers the stored rows without gaps: if rows 2 and 4 have units and row 3 is blank, they
    // get 1 and 2.
    int number = 1;
    for (int r = 2; r < WarePriceGrid->RowCount(); ++r) {
        if (UnitCell(ucUnit, r).trimmed().isEmpty())
            continue;
        auto cell = [this, r](int column) { return ParseFloat(UnitCell(column, r)); };
        // The order has to match the padded list above: the barcode must land at position 19 and
        // the picture address at 30.
        QVariantList a{GetUserID(), GetCompanyID(), QStringLiteral("I"), wareId, UnitLink(1, r), number,
                       billDefaultCode(UnitCell(ucBillDefault, r)), cell(ucRate), cell(ucRetail)};
        for (int c = ucPrep1; c <= ucPrep6; ++c)
            a << cell(c);
        a << ParseFloat(PurchasePrice(r, false)) << cell(12) << cell(13) << cell(14) << UnitCell(ucBarCode, r).trimmed()
          << cell(ucInLimit) << cell(ucMinPrice) << ParseFloat(PurchasePrice(r, true));
        for (int c = ucMember1; c <= ucMarket; ++c)
            a << cell(c);
        a << cell(ucShop) << cell(ucAllot) << UnitCell(ucOssPic, r);
        const int code = SrvSaveWareUnit(a);
        if (code < 0) {
            // The server put the stored units back; the rows stay here for another try.
            pgcWareInfo->setCurrentIndex(pgBasic);
            WarePriceGrid->SetRow(r);
            Warn(QStringLiteral("提示信息"), saveMessages().value(code == -5 ? -5 : -1));
            return false;
        }
        // Brings the links in line with what is now stored, so that link 5 again names the stored
        // unit and link 2 its number.
        SetUnitLink(5, r, UnitLink(1, r));
        SetUnitLink(2, r, QString::number(number));
        ++number;
    }
    SetUnitLink(5, 1, UnitLink(1, 1));
    return true;
}

// Rewrites the extra codes if the user opened their editor or they were loaded; otherwise the
// stored ones are left as they are.
void TfrmBasicInfoWare::SaveWareExtraCodes(const QString& wareId)
{
    if (!ExtraCodesTouched)
        return;
    // One batch: the codes are replaced whole or not at all.
    QStringList sql{QStringLiteral("DELETE FROM AAAAAFV WHERE ISNULL(UnitID, '') = '' AND MultiMode = 2 AND WareID = %1")
                        .arg(QuotedSql(wareId))};
    // A pair with both parts blank is skipped. The three values go into one arg call, so a percent
    // sign followed by a digit in a code is not taken for a placeholder.
    for (const auto& c : ExtraCodes)
        if (!c.first.isEmpty() || !c.second.isEmpty())
            sql << QStringLiteral("INSERT INTO AAAAAFV(MultiMode, WareID, UnitID, CodeName, BarCode) "
                                  "VALUES(2, %1, '', %2, %3)")
                       .arg(QuotedSql(wareId), QuotedSql(c.first), QuotedSql(c.second));
    SrvPrepareSQL(sql.join(QStringLiteral(";\n")));
}

// Replaces the stored levies with up to four grid rows in one batch. Nothing is written if the
// price page was never shown, because the grid then holds only its presets.
void TfrmBasicInfoWare::SaveLevyDeductions(const QString& wareId)
{
    if (LevyDeductGrid->Tag == 0)
        return;
    QStringList sql{QStringLiteral("DELETE FROM AAAACDF WHERE WareID = %1").arg(QuotedSql(wareId))};
    // The row number becomes the LevyIndex, so a skipped row leaves a gap in the numbers while the
    // others keep theirs.
    for (int r = 1; r < LevyDeductGrid->RowCount() && r <= 4; ++r) {
        const QString name = LevyDeductGrid->GetCells(1, r);
        if (name.isEmpty())
            continue;
        sql << QStringLiteral("INSERT INTO AAAACDF(WareID, LevyIndex, LevyName, LevyMode, LevyRate, LevySumTo) "
                              "VALUES(%1, %2, %3, %4, %5, %6)")
                   .arg(QuotedSql(wareId))
                   .arg(r)
                   .arg(QuotedSql(name))
                   .arg(LevyDeductGrid->GetCells(2, r) == QStringLiteral("按固定金额") ? 1 : 0)
                   .arg(RoundByKindText(5, ParseFloat(LevyDeductGrid->GetCells(3, r))),
                        RoundByKindText(3, ParseFloat(LevyDeductGrid->GetCells(4, r))));
    }
    SrvPrepareSQL(sql.join(QStringLiteral(";\n")));
}

// Works out the safety stock as order period times demand plus the lower limit. It only fills the
// field; the value is stored with the next save.
void TfrmBasicInfoWare::Calculate_ButtonClick()
{
    TClientDataSet ds;
    if (SrvLoadSafetyStockBase(SelfID, ds) != 0)
        return;
    ds.First();
    // With a period of 7, a demand of 3.5 and a lower limit of 10 the result is 34.5. A blank
    // server field converts to 0, which leaves the lower limit alone.
    const double value = fieldText(ds, "PeriodCount").toDouble() * fieldText(ds, "NeedQuantit").toDouble()
        + ParseFloat(EditMinstockQty->text());
    EditStandStockQty->setText(plainDecimalText(value));
}

// ---- record values ------------------------------------------------------------------------------

bool TfrmBasicInfoWare::GetRecordValue(bool hidden, int column, QString& text) const
{
    if (hidden) {
        if (column == 8) {
            text = m_ossPicUrl;
            return true;
        }
        return LinkValue(column, text);
    }
    const QString type = cbPercentAgeType->currentText();
    switch (column) {
    case 1: text = CodeNameEdit->text(); break;
    case 2: text = LongNameEdit->text(); break;
    case 3: text.clear(); break;
    case 4: text = NameEdit->text(); break;
    case 5: text = EnglishEdit->text(); break;
    case 6: text = TrueCodeEdit->text(); break;
    case 7: text = BarCodeEdit->text(); break;
    case 8: text = StandardEdit->text(); break;
    case 9: text = TypeEdit->text(); break;
    case 10: text = EditBrandName->text(); break;
    case 11: text = AreaEdit->text(); break;
    case 12: text = PositionExEdit->text(); break;
    case 13: text = m_clientCode; break;
    case 14: text = ClientExEdit->text(); break;
    case 15: text = UnitCell(ucUnit, 1); break;
    case 16: text = CostModeBox->currentText(); break;
    case 17: text = EditLevels->text(); break;
    case 18: text = DayEdit->text(); break;
    case 19: text = UnitCell(ucRetail, 1); break;
    // The list and the unit grid number the same prices differently: list columns 20 to 25 are
    // grid columns 5 to 10, and 27 to 31 are 20 to 24.
    case 20: case 21: case 22: case 23: case 24: case 25: text = UnitCell(column - 15, 1); break;
    case 26: text = UnitCell(ucInto, 1); break;
    case 27: case 28: case 29: case 30: case 31: text = UnitCell(column - 7, 1); break;
    case 32: case 33: case 34: case 35: case 36: text = EditVipMemberDis[column - 32]->text(); break;
    case 37: text = type; break;
    // One edit holds the commission, and the chosen type decides whether it appears as an amount
    // in column 38 or as a rate in 39. The other column is emptied.
    case 38: text = cbPercentAgeType->currentIndex() == 1 ? edtSaleBounty->text() : QString(); break;
    case 39: text = cbPercentAgeType->currentIndex() == 2 ? edtSaleBounty->text() : QString(); break;
    case 40: text = cbxIsWareIntegral->isChecked() ? QStringLiteral("是") : QStringLiteral("否"); break;
    case 41: text = edtWareIntegralValue->text(); break;
    case 42: text = edtManufacture->text(); break;
    case 43: text = CommenTExEdit->toPlainText(); break;
    // For editions without colour and size management the text stays as the caller passed it, as
    // it does for unknown columns.
    case 44:
        if (editionIn({"FZ", "MY"}))
            text = cbxInputQtyMode->currentText();
        break;
    case 45:
        if (editionIn({"FZ", "MY"}))
            text = cbxBarCodeMode->currentText();
        break;
    default: break;
    }
    return true;
}

// ---- entry --------------------------------------------------------------------------------------

std::function<TfrmBasicInfoWare*()>& TfrmBasicInfoWare::PartsVariant()
{
    static std::function<TfrmBasicInfoWare*()> make;
    return make;
}

// Registers the dialog as the editor for kind 'P' and the batch discount editor beside it. It has
// to run before goods are opened for editing.
void InstallGoodsEditor()
{
    RegisterBasicInfoEditor('P', [](const QString& selfId, int copyFlag, QChar op, const TRecordSavedEvent& onSaved,
                                    int rowNo, QString& newId, int extra, const QString&) {
        const auto& variant = TfrmBasicInfoWare::PartsVariant();
        // The factory is used only when extra is 1 and one has been set; otherwise the standard
        // dialog is made. The pointer owns the dialog, so it is destroyed on each way out, after
        // NewID has been read.
        std::unique_ptr<TfrmBasicInfoWare> made(extra == 1 && variant ? variant() : new TfrmBasicInfoWare);
        TfrmBasicInfoWare& dialog = *made;
        // Has to come before Open, which reads the operation and the ids set here.
        dialog.SetOpening(selfId, copyFlag, op, rowNo, onSaved);
        newId.clear();
        if (!dialog.Open())
            return false;
        const bool saved = dialog.Run();
        // The caller gets an id only for a completed save; cancelling leaves newId empty.
        newId = saved ? dialog.NewID : QString();
        return saved;
    });
    SetBatchDiscountEditor(EditBatchDiscount);
}
