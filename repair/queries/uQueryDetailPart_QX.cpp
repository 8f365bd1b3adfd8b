/*
 * Holds the parts queries: parts issued to orders with their statistics, requested parts still
 * wanting, shortage and overstock, sales by day, and parts in and out. The first group works with
 * conditions added in ResetFilter and read back by caption. The others have a panel in the title
 * bar and open without loading; showPanelForm prepares that panel before the window is shown, and
 * the 分析 item clears the grid, loads and fills it. Each LoadData passes its values to the server
 * by position and reports the outcome through ShowBillResultMessageQX. The issued-parts list and
 * its statistics share one TSelectRecord, filled by HandOver.
 */
#include "repair/queries/uQueryDetailPart_QX.h"

#include "controls/edit/ExComboBox.h"
#include "controls/grid/StringExGrid.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/RepairPicker_QX.h"
#include "repair/RepairResult_QX.h"
#include "repair/queries/RepairQueryCalls.h"
#include "repair/queries/RepairQueryTables.h"

#include <QtCore/QDate>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace detailpartqx {

// The type is tested first because the cast to QKeyEvent is valid only for key events. Both the
// main Return key and the keypad's Enter count.
bool isEnter(QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Makes one edit of the title panel, owned by its parent. The button is shown for edits that open
// a pick list; the date edits go without.
TExComboBox* panelEdit(QWidget* parent, const char* name, bool button)
{
    auto* e = new TExComboBox(parent);
    e->setObjectName(QLatin1String(name));
    if (button)
        e->Button().SetVisible(true);
    return e;
}

// The title panel's bar and its "分析" in place of "查询"; the window opens without loading.
QHBoxLayout* analyseBar(TfrmBaseSimpleQueryForm_QX& w, const QKeySequence& key)
{
    // Added to the options already set, so the base form's other options survive.
    w.SimpleOptions |= sqoNoLoad;
    w.ToolItem(QStringLiteral("tbQuery"))->setVisible(false);
    QAction* a = w.ToolItem(QStringLiteral("tbAnalyse"));
    a->setText(QStringLiteral("分析"));
    a->setShortcut(key);
    a->setVisible(true);
    // The caller fills the returned layout and creates its widgets on the layout's parent widget.
    // It must also connect tbAnalyse itself, as the handler belongs to its own class.
    return AddRepairTitleBar(w, "pnlConditions");
}

} // namespace detailpartqx

// ---- parts issued to the orders

QStringList DetailPartStatChoices() { return {QStringLiteral("领料明细账 按型号统计"), QStringLiteral("领料明细账 按品种统计")}; }

TfrmQueryDetailPart_QX::TfrmQueryDetailPart_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryDetailPart_QX"));
    ToolItem(QStringLiteral("tbEdit"))->setVisible(true);
    QAction* graph = ToolItem(QStringLiteral("tbGraph"));
    graph->setText(QStringLiteral("统计"));
    graph->setVisible(true);
    // The statistics start from this window's conditions, so they are reached from here and not
    // through a filter of their own.
    connect(graph, &QAction::triggered, this, &TfrmQueryDetailPart_QX::tbGraphClick);
}

void TfrmQueryDetailPart_QX::DefineColumns()
{
    Title = QStringLiteral("配件领料查询");
    SetRepairQueryColumns(*this, {{"编码", "WareCode", 0},          {"商品名称", "WareName", 0},     {"仓位", "AreaName", 0},
                                  {"车牌号码", "LicensePlate", 0},  {"维修单号", "RepairNumber", 0}, {"出库单号", "OutNumber", 0},
                                  {"出库数量", "OutQuantity", 'q'}, {"单位", "UnitName", 0},         {"销售单价", "Price", 0},
                                  {"折扣率", "Discount", 0},        {"金额", "SumTo", 'a'},           {"成本单价", "CostPrice", 0},
                                  {"成本金额", "CostSumTo", 'a'},
                                  {"原定销售单价", "PrepPrice", 0}, {"领用人或班组", "DrawMan", 0},  {"自编号", "OwnNumber", 0},
                                  {"产地", "ProducingArea", 0},     {"型号", "WareType", 0},         {"CWI代号", "CWICodeName", 0},
                                  {"分类1", "ClassCode", 0},        {"发动机", "EngineNo", 0},       {"入厂时间", "InDate", 0},
                                  {"结算时间", "CheckOutDate", 0},  {"出库日期", "OutDate", 0},      {"车辆进程", "RepairStep", 0},
                                  {"会员卡号", "CardNo", 0}});
    // Comes after the columns are defined, among them the order number and the issue number.
    SetBillLinks();
}

void TfrmQueryDetailPart_QX::ResetFilter()
{
    TfrmBaseSimpleQueryForm_QX::ResetFilter();
    // HandOver reads these back by caption. Note that the plate condition is called 车牌号 here,
    // while the grid column is 车牌号码; only the former finds the value.
    AddRepairQueryConditions(Conditions, {{"TT", "出库单号"},      {"TT", "维修单号"},      {"Y", "车牌号"},
                                          {"BDT", "出库开始日期"}, {"EDT", "出库结束日期"}, {"TT", "自编号"},
                                          {"E", "领用人或班组"},   {"E", "开单员"},         {"TT", "编码"},
                                          {"P", "商品名称"},       {"ParentClassInfo", "分类1"}, {"V", "CWI代号"},
                                          {"TT", "型号"},          {"TT", "产地"},          {"BDT", "入厂开始时间"},
                                          {"EDT", "入厂结束时间"}, {"BDT", "结算开始时间"}, {"EDT", "结算结束时间"},
                                          {"TT", "车辆进程"}});
}

TSelectRecord TfrmQueryDetailPart_QX::HandOver() const
{
    // The captions below must be spelled exactly as in ResetFilter. The slot numbers are a
    // convention between this record and the two LoadData methods that read it, so a slot moved
    // here has to be moved in both.
    const auto v = [this](const char* caption) { return RepairConditionValue(Conditions, caption); };
    TSelectRecord s;
    s.T[28] = v("出库单号");
    s.T[29] = v("维修单号");
    // The plate and the CWI代号 condition are numbers for the server and go to N slots; the rest
    // stays text, the dates included.
    s.N[0] = ParseInt(v("车牌号"));
    s.T[3] = v("出库开始日期");
    s.T[4] = v("出库结束日期");
    s.T[9] = v("自编号");
    s.T[30] = v("领用人或班组");
    s.T[31] = v("开单员");
    s.T[32] = v("编码");
    s.T[33] = v("商品名称");
    s.T[34] = v("分类1");
    s.N[6] = ParseInt(v("CWI代号"));
    s.T[35] = v("型号");
    s.T[36] = v("产地");
    s.T[0] = v("入厂开始时间");
    s.T[1] = v("入厂结束时间");
    s.T[14] = v("结算开始时间");
    s.T[15] = v("结算结束时间");
    s.T[37] = v("车辆进程");
    return s;
}

bool TfrmQueryDetailPart_QX::LoadData()
{
    // The 20 values below are positional. The empty string in the fifteenth place has to stay, or
    // the dates after it would shift by one.
    const TSelectRecord s = HandOver();
    // The list asks no supplier: its code goes empty.
    return ShowBillResultMessageQX(CallRepairListQuery(*this, 10118,
                                                       {s.T[28], s.T[29], s.N[0], s.T[3], s.T[4], s.T[9], s.T[30], s.T[31], s.T[32],
                                                        s.T[33], s.T[34], s.N[6], s.T[35], s.T[36], QString(), s.T[0], s.T[1],
                                                        s.T[14], s.T[15], s.T[37]}));
}

void TfrmQueryDetailPart_QX::tbGraphClick()
{
    // Taken before the choice dialog, so the statistics use the conditions as they stood at the
    // click.
    const TSelectRecord s = HandOver();
    const int mode = SelectStatType_QX(DetailPartStatChoices());
    // A negative mode means the choice was left without a pick. The statistics always open under
    // right 915, whatever right this list was opened with.
    if (mode >= 0)
        ShowDetailPartStat_QX(mode, s, 915);
}

TfrmQueryDetailPart_Stat_QX::TfrmQueryDetailPart_Stat_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryDetailPart_Stat_QX"));
}

void TfrmQueryDetailPart_Stat_QX::DefineColumns()
{
    // Only mode 1 counts by item; any other value is shown by model. The same index picks title
    // and columns, so the two cannot disagree.
    const int m = Mode == 1 ? 1 : 0;
    Title = DetailPartStatChoices().at(m);
    // StatType holds the value grouped by: the model in the first layout, the part's code in the
    // second, which therefore adds the name beside it.
    if (m == 0)
        SetRepairQueryColumns(*this, {{"型号", "StatType", 0}, {"数量", "StatCount", 'i'}, {"成本金额", "CostSumTo", 'a'},
                                      {"销售金额", "SumTo", 'a'}, {"毛利", "Profit", 'a'}});
    else
        SetRepairQueryColumns(*this, {{"编码", "StatType", 0}, {"商品名称", "WareName", 0}, {"数量", "StatCount", 'i'},
                                      {"成本金额", "CostSumTo", 'a'}, {"销售金额", "SumTo", 'a'}, {"毛利", "Profit", 'a'}});
}

bool TfrmQueryDetailPart_Stat_QX::LoadData()
{
    // Select must be filled before the load, as ShowDetailPartStat_QX does. The mode goes first,
    // then the conditions by position; the supplier place is read from T[10], which HandOver does
    // not fill, so it goes empty from there.
    const TSelectRecord& s = Select;
    return ShowBillResultMessageQX(CallRepairQuery(10119,
                                                   {Mode, s.T[28], s.T[29], s.N[0], s.T[3], s.T[4], s.T[9], s.T[30], s.T[31],
                                                    s.T[32], s.T[33], s.T[34], s.N[6], s.T[35], s.T[36], s.T[10], s.T[0], s.T[1],
                                                    s.T[14], s.T[15]},
                                                   QueryDataSet));
}

// ---- requested parts still wanting

TfrmQueryNotEnoughPart_QX::TfrmQueryNotEnoughPart_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryNotEnoughPart_QX"));
}

void TfrmQueryNotEnoughPart_QX::DefineColumns()
{
    Title = QStringLiteral("查询未满足需求的配件");
    // Column numbers follow the order of this list, and the names must match the fields of the
    // data set that call 10143 fills.
    SetRepairQueryColumns(*this, {{"编码", "WareCode", 0},           {"商品名称", "WareName", 0},     {"仓位", "AreaName", 0},
                                  {"车牌号码", "LicensePlate", 0},   {"维修单号", "RepairNumber", 0}, {"出库单号", "OutNumber", 0},
                                  {"出库数量", "OutQuantity", 'i'},  {"单位", "UnitName", 0},          {"销售单价", "Price", 'a'},
                                  {"折扣率", "Discount", 0},
                                  {"金额", "SumTo", 'a'},            {"成本单价", "CostPrice", 'a'},  {"成本金额", "CostSumTo", 'a'},
                                  {"原定销售单价", "PrepPrice", 'a'}, {"领用人或班组", "DrawMan", 0}, {"自编号", "OwnNumber", 0},
                                  {"型号", "WareType", 0},           {"产地", "ProducingArea", 0},    {"CWI代号", "CWICodeName", 0},
                                  {"发动机", "EngineNo", 0},         {"供货单位代号", "ClientCode", 0}, {"入厂时间", "InDate", 0},
                                  {"结算时间", "CheckOutDate", 0},   {"出库日期", "OutDate", 0},      {"车辆进程", "RepairStep", 0}});
}

void TfrmQueryNotEnoughPart_QX::ResetFilter()
{
    TfrmBaseSimpleQueryForm_QX::ResetFilter();
    // These two dates are the only conditions added here, and LoadData looks them up by the same
    // captions.
    AddRepairQueryConditions(Conditions, {{"BDT", "开始日期"}, {"EDT", "结束日期"}});
}

bool TfrmQueryNotEnoughPart_QX::LoadData()
{
    return ShowBillResultMessageQX(CallRepairQuery(
        10143, {RepairConditionValue(Conditions, "开始日期"), RepairConditionValue(Conditions, "结束日期")}, QueryDataSet));
}

// ---- shortage and overstock

TfrmBaseSimpleQueryPartAssay_QX::TfrmBaseSimpleQueryPartAssay_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmBaseSimpleQueryPartAssay_QX"));
    // Must run before the edits are made, since they are created on the bar it returns.
    QHBoxLayout* lay = detailpartqx::analyseBar(*this, QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(ToolItem(QStringLiteral("tbAnalyse")), &QAction::triggered, this, &TfrmBaseSimpleQueryPartAssay_QX::tbAnalyseClick);
    QWidget* bar = lay->parentWidget();
    edtCode = detailpartqx::panelEdit(bar, "edtCode", true);
    edtType = detailpartqx::panelEdit(bar, "edtType", true);
    edtClass = detailpartqx::panelEdit(bar, "edtClass", true);
    cbLoan = new QCheckBox(QStringLiteral("库存包括借用数"), bar);
    cbLoan->setObjectName(QStringLiteral("cbLoan"));
    const std::pair<const char*, TExComboBox*> edits[] = {{"编  码：", edtCode}, {"型  号：", edtType}, {"分  类：", edtClass}};
    for (const auto& [caption, edit] : edits) {
        lay->addWidget(new QLabel(QString::fromUtf8(caption), bar));
        lay->addWidget(edit);
        // The pointer is copied so that the handler below can capture it by value: it outlives the
        // loop and the local array, and a structured binding cannot be captured before C++20.
        TExComboBox* e = edit;
        e->OnButtonClick = [this, e](QObject*) { edtCodeButtonClick(e); };
        // Lets eventFilter see Enter in the edit before the edit itself handles it.
        e->installEventFilter(this);
    }
    lay->addWidget(cbLoan);
    cbLoan->installEventFilter(this);
    // The stretch takes up the spare width, which keeps the edits together at the left.
    lay->addStretch();
}

// Called by showPanelForm before the window is shown; the edits start empty, so making the panel
// visible is enough.
void TfrmBaseSimpleQueryPartAssay_QX::SetupConditionPanel() { pnlTitle->show(); }

// Fills the three texts only when a target is given for each of them; the loan flag is optional
// and is written as 1 or 0 along with them. The result is true in either case, so it does not tell
// whether anything was written.
bool TfrmBaseSimpleQueryPartAssay_QX::GetPanelConditions(QString* code, QString* type, QString* cls, int* withLoan) const
{
    if (code && type && cls) {
        *code = edtCode->text();
        *type = edtType->text();
        *cls = edtClass->text();
        if (withLoan)
            *withLoan = cbLoan->isChecked() ? 1 : 0;
    }
    return true;
}

void TfrmBaseSimpleQueryPartAssay_QX::tbAnalyseClick()
{
    // Cleared before the load, so a failed query leaves an empty grid and not rows that belong to
    // earlier conditions.
    MainGrid->ClearAllRows();
    if (LoadData())
        FillGrid();
    // Puts the cursor back on the code for the next search, whether or not the load succeeded.
    edtCode->setFocus();
}

void TfrmBaseSimpleQueryPartAssay_QX::edtCodeButtonClick(TExComboBox* edit)
{
    TBaseArray_QX picks;
    // Leaving the pick list without a choice keeps the text already typed. The same list opens
    // from each of the three edits.
    if (!SelectBasic_QX(QLatin1Char('W'), nullptr, 1, picks) || picks.isEmpty())
        return;
    // Only the code takes the pick; a model and a class are typed.
    if (edit == edtCode)
        edtCode->setText(picks.first().CodeName);
}

bool TfrmBaseSimpleQueryPartAssay_QX::eventFilter(QObject* watched, QEvent* e)
{
    // In the check box, the last of the panel, Enter starts the analysis. In an edit it opens the
    // pick list and then moves on, even when nothing was picked. Returning true keeps the key from
    // being handled a second time.
    if (detailpartqx::isEnter(e)) {
        if (watched == cbLoan) {
            tbAnalyseClick();
            return true;
        }
        for (TExComboBox* edit : {edtCode, edtType, edtClass})
            if (watched == edit) {
                edtCodeButtonClick(edit);
                focusNextChild();
                return true;
            }
    }
    return TfrmBaseSimpleQueryForm_QX::eventFilter(watched, e);
}

// The query shared by shortage and overstock, which differ only in the call number given here. The
// conditions are read afresh on each load, and an unticked box sends 0 for the loan flag.
bool TfrmBaseSimpleQueryPartAssay_QX::LoadAssay(int dispId)
{
    QString code, type, cls;
    int withLoan = 0;
    GetPanelConditions(&code, &type, &cls, &withLoan);
    return ShowBillResultMessageQX(CallRepairQuery(dispId, {code, type, cls, withLoan}, QueryDataSet));
}

// One class serves both windows: Shortage decides the object name here, and later the title, the
// last two columns and the server call.
TfrmQueryPartAssay_QX::TfrmQueryPartAssay_QX(bool shortage, QWidget* parent) : TfrmBaseSimpleQueryPartAssay_QX(parent), Shortage(shortage)
{
    setObjectName(shortage ? QStringLiteral("frmQueryPartAssayWant_QX") : QStringLiteral("frmuQueryPartAssaySpilth_QX"));
}

void TfrmQueryPartAssay_QX::DefineColumns()
{
    Title = Shortage ? QStringLiteral("短缺零件查询") : QStringLiteral("超储零件查询");
    SetRepairQueryColumns(*this, {{"编码", "CodeName", 0},       {"名称", "WareName", 0},        {"单位", "UnitName", 0},
                                  {"型号", "WareType", 0},       {"规格", "Standard", 0},        {"产地", "ProducingArea", 0},
                                  {"属性备注", "SubAttrib", 0},  {"分类", "ClassCode", 0},       {"厂牌", "FactoryName", 0},
                                  {"库存成本金额", "SumTo", 'a'}, {"成本单价", "Price", 0},      {"零售价", "PrepPrice", 0},
                                  {"库存数量", "Quantity", 'i'}, {"库存最低警戒数", "WarningDown", 0}, {"短缺百分比", "UpPercent", 0}});
    // Overwrites the last two of the fifteen columns. Column 14 changes field, from the lower
    // warning limit to the upper one; column 15 keeps UpPercent and changes only its caption. A
    // column inserted in the list above would shift these numbers.
    if (!Shortage) {
        SetColumn(14, QStringLiteral("库存最高警戒数"), QStringLiteral("WarningUp"));
        SetColumn(15, QStringLiteral("超出百分比"), QStringLiteral("UpPercent"));
    }
}

// The fixed call numbers must stay paired with the layouts: 10165 for shortage, 10164 for
// overstock.
bool TfrmQueryPartAssay_QX::LoadData() { return LoadAssay(Shortage ? 10165 : 10164); }

// ---- parts sales by day, parts in and out

TfrmBaseSimpleQueryPartStat_QX::TfrmBaseSimpleQueryPartStat_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmBaseSimpleQueryPartStat_QX"));
    // The key differs from the shortage and overstock windows, which use Ctrl+E.
    QHBoxLayout* lay = detailpartqx::analyseBar(*this, QKeySequence(Qt::ALT | Qt::Key_F));
    connect(ToolItem(QStringLiteral("tbAnalyse")), &QAction::triggered, this, &TfrmBaseSimpleQueryPartStat_QX::tbAnalyseClick);
    QWidget* bar = lay->parentWidget();
    lblDate = new QLabel(QStringLiteral("销售日期"), bar);
    dtFrom = detailpartqx::panelEdit(bar, "dtFrom", false);
    dtTo = detailpartqx::panelEdit(bar, "dtTo", false);
    cbTerm = new QComboBox(bar);
    cbTerm->setObjectName(QStringLiteral("cbTerm"));
    // The order matters: the index of an entry, 0 to 2, is the value sent to the server as the
    // term.
    cbTerm->addItems({QStringLiteral("仅显示有来往配件"), QStringLiteral("仅显示没有来往配件"), QStringLiteral("显示所有配件")});
    cbTerm->setCurrentText(QStringLiteral("显示所有配件"));
    // The element type is spelled out because the list mixes labels, edits and a combo box, from
    // which no common type can be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{lblDate, dtFrom, dtTo, cbTerm})
        lay->addWidget(w);
    lay->addStretch();
    // The activated signal comes only from the user's choice, so setting the default text in code
    // starts no query.
    connect(cbTerm, &QComboBox::activated, this, &TfrmBaseSimpleQueryPartStat_QX::tbAnalyseClick);
}

void TfrmBaseSimpleQueryPartStat_QX::SetupConditionPanel()
{
    pnlTitle->show();
    const QDate today = QDate::currentDate();
    for (TExComboBox* e : {dtFrom, dtTo}) {
        // Style and mask are set before the texts below, so the dates are entered into an edit
        // already prepared for the form yyyy-MM-dd.
        e->SetExStyle(ecsDate);
        e->setInputMask(QStringLiteral("9999-99-99"));
    }
    // The default period starts ten days back: opened on the 15th, it runs from the 5th to the
    // 15th, eleven days with both ends counted.
    dtFrom->setText(today.addDays(-10).toString(QStringLiteral("yyyy-MM-dd")));
    dtTo->setText(today.toString(QStringLiteral("yyyy-MM-dd")));
}

// Writes nothing unless both dates have a target. The term may be left out, as the daily sales do.
bool TfrmBaseSimpleQueryPartStat_QX::GetPanelConditions(QString* from, QString* to, int* term) const
{
    if (from && to) {
        *from = dtFrom->text();
        *to = dtTo->text();
        if (term) {
            // An entry not found gives -1 and is taken as 2, all parts, the widest choice; the
            // second entry gives 1.
            const int at = cbTerm->findText(cbTerm->currentText());
            *term = at >= 0 && at <= 2 ? at : 2;
        }
    }
    return true;
}

void TfrmBaseSimpleQueryPartStat_QX::tbAnalyseClick()
{
    // As the rows go first, a failed load shows an empty grid instead of the former period's
    // figures.
    MainGrid->ClearAllRows();
    if (LoadData())
        FillGrid();
}

// Copies the dates into the members that LoadData sends, clearing them first so that no earlier
// period can remain. A null term is allowed and simply not filled.
bool TfrmBaseSimpleQueryPartStat_QX::ReadPanel(int* term)
{
    StartDateText.clear();
    EndDateText.clear();
    return GetPanelConditions(&StartDateText, &EndDateText, term);
}

TfrmQueryPartStatSellDay_QX::TfrmQueryPartStatSellDay_QX(QWidget* parent) : TfrmBaseSimpleQueryPartStat_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryPartStatSellDay_QX"));
}

void TfrmQueryPartStatSellDay_QX::SetupConditionPanel()
{
    TfrmBaseSimpleQueryPartStat_QX::SetupConditionPanel();
    // The daily sales send only the two dates, so the choice of parts would have no effect here.
    // The base call comes first, as it sets the dates.
    cbTerm->hide();
}

void TfrmQueryPartStatSellDay_QX::DefineColumns()
{
    Title = QStringLiteral("配件销售日统计");
    SetRepairQueryColumns(*this, {{"销售日期", "OutDate", 0}, {"单数", "OutCount", 'd'}, {"销售额", "SaleAmount", 'd'},
                                  {"成本", "CostAmount", 'd'}, {"利润", "GainAmount", 'd'}, {"毛润率（％）", "GainRate", 'd'}});
}

bool TfrmQueryPartStatSellDay_QX::LoadData()
{
    // Must precede the server call, which takes its dates from the members this fills.
    ReadPanel(nullptr);
    return ShowBillResultMessageQX(CallRepairQuery(10167, {StartDateText, EndDateText}, QueryDataSet));
}

TfrmQueryPartStatInOut_QX::TfrmQueryPartStatInOut_QX(QWidget* parent) : TfrmBaseSimpleQueryPartStat_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryPartStatInOut_QX"));
    // The base constructor has already built the bar; its label leads back to it, so the stock
    // edit joins the same row.
    QWidget* bar = lblDate->parentWidget();
    lblStock = new QLabel(QStringLiteral("仓库"), bar);
    edtStockName = detailpartqx::panelEdit(bar, "edtStockName", true);
    // The button opens the stock list in mode '0', as a double click does; Enter uses mode '2'
    // instead, see eventFilter.
    edtStockName->OnButtonClick = [this](QObject*) { edtStockNameButtonClick(QLatin1Char('0')); };
    edtStockName->installEventFilter(this);
    if (auto* lay = qobject_cast<QHBoxLayout*>(bar->layout())) {
        // This is the index of the stretch. The label goes in there and pushes the stretch one
        // place on, and the edit then takes the place after the label, again ahead of the stretch.
        const int at = lay->count() - 1; // before the stretch
        lay->insertWidget(at, lblStock);
        lay->insertWidget(at + 1, edtStockName);
    }
}

void TfrmQueryPartStatInOut_QX::DefineColumns()
{
    Title = QStringLiteral("配件进出报表");
    // The columns are matched to the data set by field name, so the movement columns can be
    // reordered here without touching the call.
    SetRepairQueryColumns(
        *this, {{"编码", "CodeName", 0},           {"名称", "WareName", 0},            {"分类", "ClassCode", 0},
                {"型号", "WareType", 0},           {"规格", "Standard", 0},            {"原厂编码", "oCodeName", 0},
                {"商品图号", "TrueCode", 0},       {"商品厂牌", "FactoryName", 0},     {"适用车型", "CarTypeName", 0},
                {"配件属性", "PartTypeName", 0},   {"商品来源", "WareSourceCode", 0},  {"通用件号", "CurrencyCode", 0},
                {"通用车型", "CurrencyCarType", 0}, {"产地", "ProducingArea", 0},      {"属性备注", "SubAttrib", 0},
                {"仓位", "LocationName", 0},       {"进货入库数", "BuyInQty", 'd'},    {"订货入库数", "OrderInQty", 'd'},
                {"初始入库数", "IniInQty", 'd'},   {"调拨入库数", "AllocateInQty", 'd'}, {"借用入库数", "BrowseInQty", 'd'},
                {"赠送入库数", "GiveInQty", 'd'},  {"其他入库数", "OtherInQty", 'd'},  {"受托代销入库数", "WTInQty", 'd'},
                {"维修出库数", "RepairOutQty", 'd'}, {"销售出库数", "SaleOutQty", 'd'}, {"调拨出库数", "DBOutQty", 'd'},
                {"借用出库数", "JYOutQty", 'd'},   {"其他出库数", "QTOutQty", 'd'},    {"委托代销出库数", "WTDXOutQty", 'd'},
                {"出库数", "OutQty", 'd'},         {"库存数", "StockQty", 'd'},        {"库存成本", "StockCost", 'd'}});
}

bool TfrmQueryPartStatInOut_QX::LoadData()
{
    // Starts at 2, all parts, the same value that an unknown choice in the panel gives.
    int term = 2;
    ReadPanel(&term);
    // A part per goods: its first rows first, the rest when read.
    return ShowBillResultMessageQX(CallRepairListQuery(*this, 10166, {StockID, StartDateText, EndDateText, term}));
}

void TfrmQueryPartStatInOut_QX::edtStockNameButtonClick(QChar mode)
{
    // The stock list returns a different pick type from the parts list above, hence the qualified
    // name.
    ycb::TBaseArray picks;
    // The text typed so far is passed on to the selection. Without a pick, the stock id, the shown
    // name and the grid all stay as they are.
    if (!SelectBasic(QLatin1Char('K'), mode, edtStockName->text(), QStringLiteral("00000"), QString(), 0, 7, picks) || picks.isEmpty())
        return;
    // The id is what LoadData sends; the edit only shows the name. Both are set from the same pick
    // before the reload below, which would otherwise run for the former stock.
    StockID = picks.first().SelfID;
    edtStockName->setText(picks.first().LongName);
    tbAnalyseClick();
}

bool TfrmQueryPartStatInOut_QX::eventFilter(QObject* watched, QEvent* e)
{
    // A double click is taken here as well, which the shortage panel does not do. Other events go
    // on to the base class.
    if (watched == edtStockName && (detailpartqx::isEnter(e) || e->type() == QEvent::MouseButtonDblClick)) {
        edtStockNameButtonClick(detailpartqx::isEnter(e) ? QLatin1Char('2') : QLatin1Char('0'));
        return true;
    }
    return TfrmBaseSimpleQueryPartStat_QX::eventFilter(watched, e);
}

// ---- show functions

TfrmQueryDetailPart_QX* ShowDetailPart_QX(int rightNo) { return ShowSimpleQueryForm(new TfrmQueryDetailPart_QX, rightNo); }

TfrmQueryDetailPart_Stat_QX* ShowDetailPartStat_QX(int mode, const TSelectRecord& select, int rightNo)
{
    // Record and mode are set before showing, because DefineColumns and LoadData both read them.
    auto* w = new TfrmQueryDetailPart_Stat_QX;
    w->Select = select;
    w->Mode = mode;
    return ShowSimpleQueryForm(w, rightNo);
}

TfrmQueryNotEnoughPart_QX* ShowNotEnoughPart_QX(int rightNo) { return ShowSimpleQueryForm(new TfrmQueryNotEnoughPart_QX, rightNo); }

namespace detailpartqx {

// Opens a window with a condition panel: the panel is set up first, so the dates and the visible
// fields are ready when the window appears. Returning the form keeps its own type, which the
// callers need to reach edtCode.
template <class Form>
Form* showPanelForm(Form* form, int rightNo)
{
    form->SetupConditionPanel();
    ShowSimpleQueryForm(form, rightNo);
    return form;
}

} // namespace detailpartqx

TfrmQueryPartAssayWant_QX* ShowPartAssayWant_QX(int rightNo)
{
    auto* w = detailpartqx::showPanelForm(new TfrmQueryPartAssayWant_QX, rightNo);
    // Set after the window is shown, so that typing can start in the code edit at once.
    w->edtCode->setFocus();
    return w;
}
TfrmuQueryPartAssaySpilth_QX* ShowPartAssaySpilth_QX(int rightNo)
{
    auto* w = detailpartqx::showPanelForm(new TfrmuQueryPartAssaySpilth_QX, rightNo);
    w->edtCode->setFocus();
    return w;
}
TfrmQueryPartStatSellDay_QX* ShowPartStatSellDay_QX(int rightNo)
{
    // No focus is set here; the default dates from SetupConditionPanel are enough for a first
    // analysis.
    return detailpartqx::showPanelForm(new TfrmQueryPartStatSellDay_QX, rightNo);
}
// The window opens with no stock picked; picking one in the panel runs the report without a click
// on 分析.
TfrmQueryPartStatInOut_QX* ShowPartStatInOut_QX(int rightNo) { return detailpartqx::showPanelForm(new TfrmQueryPartStatInOut_QX, rightNo); }
