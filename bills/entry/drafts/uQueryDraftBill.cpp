/*
 * Lists draft bills and carries out the user's actions on them, from opening, copying and deleting
 * to printing and posting in bulk. LoadData asks the server and ShowQueryData writes the rows
 * itself, with the bill's type, ID, shop, edit mark and operator in a hidden link grid from which
 * the actions work. The chosen tree node and the shipping state are turned into a filter text.
 * Bulk posting runs CheckDraftForPosting and then PostDraft for a row, and the two share the
 * number cell of the grid, which the first may have rewritten.
 */
#include "bills/entry/drafts/uQueryDraftBill.h"

#include "bills/entry/drafts/uSelectGetBillType.h"
#include "bills/entry/drafts/uEditBillWareContrast.h"
#include "bills/entry/drafts/uQueryAppointBillStat.h"
#include "bills/entry/drafts/uSelectGetOperator.h"

#include "bills/entry/EntryCalls.h"
#include "bills/entry/pictures/uBasicPicture.h"
#include "bills/framework/BillOpener.h"
#include "bills/framework/BillFrameCalls.h"
#include "bills/framework/BillRowChecks.h"
#include "bills/framework/BillTypeFamilies.h"
#include "bills/framework/PostErrors.h"
#include "core/login/AppInfo.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"

#include <QtWidgets/QTreeWidgetItemIterator>
#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <cmath>
#include <functional>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>

namespace {

// The index is the grid column, so this table and kCaptions must keep the same order and length.
// Entry 0 is the row number and has no field. The last four entries, AuditingName2 to
// AuditingName5, are columns 19 to 22, which exist only with option 40 on.
const char* const kFields[23] = {nullptr,         "Date",         "CDJType",      "Number",       "ClientName",
                                 "StockName1",    "StockName2",   "PersonName",   "BranchName",   "PrintCount",
                                 "SumTo",         "Summary",      "Memo",         "MemoTwo",      "InvoiceType",
                                 "InvoiceNo",     "InvoiceSumTo", "InvoiceDate",  "AuditingName1", "AuditingName2",
                                 "AuditingName3", "AuditingName4", "AuditingName5"};
const char16_t* const kCaptions[23] = {u"行号",     u"日期",       u"单据名称",   u"单据编号",   u"往来单位",
                                       u"仓库1",    u"仓库2",      u"经手人",     u"部门",       u"打印次数",
                                       u"金额",     u"摘要",       u"附加说明",   u"其它备注",   u"发票类型",
                                       u"发票编号", u"发票金额",   u"发票日期",   u"制单人",     u"二级审核人",
                                       u"三级审核人", u"四级审核人", u"五级审核人"};
// Link columns: bill type, bill ID, shop, may edit and delete, employee, the draft's operator.
const char* const kLinks[7] = {nullptr, "BillType", "BillID", "ShopID", "CanEditDel", "PersonID", "AuditingMan"};
// Positions in kLinks. The shop in column 3 has no name here and is read by its bare number in
// tbJobClick, so a new order of kLinks touches that place as well.
enum : int { lType = 1, lBill = 2, lCanEditDel = 4, lMaker = 6 };

// An unset date becomes empty text in the list's query conditions instead of a malformed date.
QString dateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }

// What a refused post of a draft says; empty for the codes the posting error box explains.
QString draftPostMessage(int code)
{
    switch (code) {
    case 4:
    case -2: return QStringLiteral("操作失败");
    case -1: return QStringLiteral("库存数量不够");
    case -3: return QStringLiteral("数量为零");
    case -5: return QStringLiteral("没有成本价");
    case -8: return QStringLiteral("收付款金额不等");
    case -11: return QStringLiteral("没有开账");
    case -12: return QStringLiteral("在月结存日期之前");
    case -132: return QStringLiteral("商品已经删除");
    case -133: return QStringLiteral("单位已经删除");
    case -135: return QStringLiteral("仓库已经删除");
    default: return QString();
    }
}

} // namespace

namespace draftcheck {

// A draft numbered as a posted bill: Yes draws a new number for the row (the copy is posted
// under it), No keeps the number, Cancel skips the draft (false).
bool keepOrRenumber(TStringExGrid* grid, int row, int billType, const QString& number)
{
    namespace frame = ycb::bills::frame;
    const QString prefix = frame::BillNumberPrefix();
    // An answer other than "yes" means that no posted bill has this number, so the draft goes on
    // with the number it has.
    if (frame::SrvBillNumber(prefix, 1, billType, QString(), number).toString().compare(QLatin1String("yes"), Qt::CaseInsensitive) != 0)
        return true;
    const int answer = AskYesNoCancel(QApplication::activeWindow(), QStringLiteral("系统提示"),
                                      QStringLiteral("在已过账的单据中已经有此单据编号，是否重新产生新编号？"));
    // Answer 2 keeps the number, 1 goes on to draw a new one, and any other value skips the draft.
    if (answer == 2)
        return true;
    if (answer != 1)
        return false;
    // The next number is formatted with the business date, not the computer's clock, and follows
    // the format of this bill type.
    const QString next = ycb::FormatBillNumber(frame::LastBillCounter(prefix, billType), frame::BillNumberFormat(billType),
                                               QDateTime(GetBusinessDate(), QTime()));
    if (next.trimmed().isEmpty()) {
        QString ok;
        ShowMessageForm(QStringLiteral("系统提示"), QStringLiteral("生成单据编号失败"), QStringLiteral("myok"), ok,
                        QStringLiteral("warning"));
        return false;
    }
    // The new number goes into the grid cell and nowhere else at this point. PostDraft reads
    // column 3 when it makes the copy to be posted, so this cell is what carries the choice over
    // to it.
    grid->SetGridCell(3, row, next);
    return true;
}

// The goods' last purchase price in the unit (its own unit row's, else the goods').
double lastPurchasePrice(const QString& wareId, const QString& unitId)
{
    TClientDataSet rows;
    // The join finds the goods' row for this unit. Where there is none its columns are null,
    // IsNull turns the row number into 0, and the CASE falls back to the price stored with the
    // goods. Both %1 places take the goods ID.
    const QString sql = QStringLiteral("SELECT CASE WHEN IsNull(U.UnitRowNumber,0) > 0 THEN IsNull(U.IntoPrice,0) ELSE A.IntoPrice END "
                                       "IntoPrice FROM AAAAAFT A Left Join AAAAAFX U ON A.SelfID = U.WareID And A.SelfID = %1 "
                                       "AND U.UnitID = %2 Where A.SelfID = %1")
                            .arg(QuotedSql(wareId), QuotedSql(unitId));
    // No answer counts as a price of 0. The callers then raise no price question for a line priced
    // at 0 or more: a sale asks only if the last price is higher, and a purchase needs a last
    // price above 0.
    if (PrepareSQLInto(AttachToServer(rows), sql) < 0 || !rows.Active() || rows.IsEmpty())
        return 0;
    rows.First();
    return rows.FieldByName(QStringLiteral("IntoPrice")).AsFloat();
}

// The serial numbers entered on a draft line.
int draftSerialCount(int billId, int lineId)
{
    TClientDataSet rows;
    const QString sql = QStringLiteral("Select Count(SerialNo) As SNCount from AAAAABN where BillID = %1 and LineNumber = %2 and Tag=0")
                            .arg(billId)
                            .arg(lineId);
    // A failed query also counts as no serial numbers, so a line that requires them and has a
    // quantity is refused rather than let through.
    if (PrepareSQLInto(AttachToServer(rows), sql) < 0 || !rows.Active() || rows.IsEmpty())
        return 0;
    rows.First();
    return int(rows.FieldByName(QStringLiteral("SNCount")).AsInteger());
}

// The checks of one goods line as a bill window makes them before posting; `stop` shows a
// refusal and answers false. `quiet` skips the serial and price checks.
bool goodsLineAccepted(const TClientDataSet& line, int billType, const QString& number, int goodsLine, int billId, bool quiet,
                       const std::function<bool(const QString&)>& stop)
{
    const auto field = [&](const char* name) {
        const TField* f = line.FindField(QString::fromLatin1(name));
        return f && !f->IsNull() ? f->AsString().trimmed() : QString();
    };
    const QString code = field("PCodeName"), name = field("PLongName"), ware = field("WareID"), unit = field("UnitID");
    const double qty = ParseFloat(field("Quantity")), price = ParseFloat(field("PRICE")), sum = ParseFloat(field("SumTo")),
                 tax = ParseFloat(field("TAX"));
    double discount = ParseFloat(field("DISCOUNT"));
    // The discount is a factor with 1 as the full price. A value of 0 is read as no discount
    // given, since it would otherwise stand for goods given away.
    if (discount < 0.00001)
        discount = 1;
    const QString lead = QStringLiteral("编号为:[") + number + QStringLiteral("]的单据，");
    const QString at = lead + QStringLiteral("第 ") + QString::number(goodsLine);
    const QString produced = field("ProduceDate");
    const bool trade = ycb::bills::IsTradeBillType(billType), money = ycb::bills::IsMoneyBillType(billType);
    // All conditions are worked out first and the first true one in this order supplies the
    // message, so a trade line with quantity 0 and a tax of 1.2 is refused for its quantity. The
    // tax is a fraction: 0.13 is tested as 13, and 1 becomes 100 and is refused. Amounts are
    // compared by absolute value in the last test, so that a negative sum is not refused there.
    const struct {
        bool refused;
        QString text;
    } checks[] = {
        {trade && qty == 0, lead + QStringLiteral("数量不能为0或小于0")},
        {money && sum == 0, lead + QStringLiteral("金额不能为0或小于0")},
        {!ware.isEmpty() && !produced.isEmpty() && IsInvalidDateText(produced.left(10)), at + QStringLiteral(" 行生产日期录入错误!")},
        {SysOption(156) && ParseFloat(RoundByKindText(4, discount)) > 1, at + QStringLiteral(" 行录入错误,折扣必须小于等于1!")},
        {ParseInt(RoundByKindText(5, tax * 100)) >= 100, at + QStringLiteral(" 行录入错误,税率必须小于100!")},
        {tax < -0.00001, at + QStringLiteral(" 行录入错误!")},
        {!SysOption(6) && !ycb::bills::IsStockBillType(billType) && !(ParseFloat(RoundByKindText(3, std::fabs(sum))) > 0),
         at + QStringLiteral(" 行单价或金额录入错误!")},
    };
    for (const auto& c : checks)
        if (c.refused)
            return stop(c.text);
    // The window's check box that closes the bulk posting messages arrives here as quiet. The
    // checks in the table above run either way, and a refusal there still shows its text.
    if (quiet)
        return true;
    // The quantity is taken without its sign and rounded to a whole number, so both 3 and -3 need
    // three serial numbers. The flag is tested first, which spares ordinary goods the query for
    // the count.
    if (ParseInt(field("StrictSerial")) == 1 && draftSerialCount(billId, ParseInt(field("BillDetailID"))) != int(std::lround(std::fabs(qty)))) {
        const QString s = QStringLiteral("序列号");
        return stop(QStringLiteral("第 ") + QString::number(goodsLine) + QStringLiteral(" 行录入错误,该商品是强制") + s + QStringLiteral("商品,") + s +
                    QStringLiteral("和数量不等,不能过账!"));
    }
    QString answer;
    const QString goods = lead + QStringLiteral("商品编号：") + code;
    // Without right 529 the user sees dots in place of the last purchase price, so that the
    // question about a low selling price does not reveal it.
    const auto priceText = [](double p) { return CheckRight(529, 1, false) ? RoundByKindText(2, p) : QStringLiteral("..."); };
    // For these types the line's price is a selling price and is held against the last purchase
    // price. Option 16 forbids a lower price outright and is tested first, so it wins over option
    // 61, which lets the user decide. With neither option set the line passes without a message.
    if (billType == 115 || billType == 121 || billType == 226) {
        const double last = lastPurchasePrice(ware, unit);
        if (last > price) {
            const QString head = goods + QStringLiteral("；商品全名：") + name + QLatin1Char('\r');
            if (SysOption(16)) {
                ShowMessageForm(QStringLiteral("提示"), head + QStringLiteral("售价低于进价，不允许过账！"), QStringLiteral("myok"), answer);
                return false;
            }
            if (SysOption(61)) {
                ShowMessageForm(QStringLiteral("提示"),
                                head + QStringLiteral("售价低于进价，是否继续过账?\r最近进价：") + priceText(last) +
                                    QStringLiteral("\r本次售价：") + RoundByKindText(2, price),
                                QStringLiteral("myyesno"), answer);
                if (answer != QLatin1String("myok"))
                    return false;
            }
        }
    } else if (billType == 112 || billType == 122) {
        const double last = lastPurchasePrice(ware, unit);
        // A purchase price more than 20 percent away from the last one needs a confirmation: with
        // a last price of 10, 12.5 and 7.9 ask and 9 passes. Without a last price there is nothing
        // to compare, so the line passes.
        if (last > 0 && (price > 1.2 * last || price < 0.8 * last)) {
            ShowMessageForm(QStringLiteral("提示"),
                            goods + QStringLiteral("；商品：") + name + QStringLiteral("\r进价异常，是否继续过账?\r最近进价：") +
                                RoundByKindText(2, last) + QStringLiteral("\r本次进价：") + RoundByKindText(2, price),
                            QStringLiteral("myyesno"), answer);
            if (answer != QLatin1String("myok"))
                return false;
        }
    }
    return true;
}

} // namespace draftcheck

TfrmQueryDraftBill::TfrmQueryDraftBill(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryDraftBill"));
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    RightNo = 401;
    QueryOptions = 0;
    FilterDataSet = &QueryDataSet;
    auto* bar = new QWidget(this);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(4, 0, 4, 0);
    Label3 = new QLabel(QStringLiteral("审核过滤："), bar);
    cbLevel = new QComboBox(bar);
    cbLevel->setObjectName(QStringLiteral("cbLevel"));
    lblInvoiceType = new QLabel(QStringLiteral("发货状态："), bar);
    cbxInvoiceType = new QComboBox(bar);
    cbxInvoiceType->setObjectName(QStringLiteral("cbxInvoiceType"));
    cbxAutoRefresh = new QCheckBox(QStringLiteral("自动刷新"), bar);
    cbxAutoRefresh->setObjectName(QStringLiteral("cbxAutoRefresh"));
    cbxCloseMessage = new QCheckBox(QStringLiteral("关闭批量过账错误提示"), bar);
    cbxCloseMessage->setObjectName(QStringLiteral("cbxCloseMessage"));
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, cbLevel, lblInvoiceType, cbxInvoiceType, cbxAutoRefresh,
                                                      cbxCloseMessage})
        h->addWidget(w);
    h->addStretch(1);
    if (auto* box = qobject_cast<QBoxLayout*>(pnlTitle->layout()))
        box->addWidget(bar);
    else
        bar->setParent(pnlTitle);
    // The timer reloads the list every 60000 ms, which is one minute. It does not run yet: the
    // saved setting or the check box starts it.
    TimerAutoRefresh = new QTimer(this);
    TimerAutoRefresh->setInterval(60000);
    connect(TimerAutoRefresh, &QTimer::timeout, this, [this] { tbRefreshClick(); });

    const QList<QPair<const char*, const char16_t*>> items{
        {"tbEdit", u"修改单据"}, {"tbDel", u"删除单据"}, {"tbCopy", u"复制单据"}, {"tbCommit", u"提交草稿"},
        {"tbJob", u"批量过账"},  {"tbCompare", u"单据对比"}, {"tbAnalyse", u"采集"}};
    // ToolItem's result is used directly here, so each of these names must belong to an action the
    // base toolbar has.
    for (const auto& it : items) {
        QAction* a = ToolItem(QLatin1String(it.first));
        a->setText(QString::fromUtf16(it.second));
        a->setVisible(true);
    }
    // The conditions dialog of the bill lists is not part of this window yet: no 查询.
    for (const char* name : {"tbRefresh", "tbExit"})
        ToolItem(QLatin1String(name))->setVisible(true);
    tbBacthPrint = new QAction(QStringLiteral("批量打印"), this);
    tbBacthPrint->setObjectName(QStringLiteral("tbBacthPrint"));
    TBToolbar1->insertAction(ToolItem(QStringLiteral("tbExit")), tbBacthPrint);

    connect(ToolItem(QStringLiteral("tbEdit")), &QAction::triggered, this, [this] { tbEditClick(); });
    connect(ToolItem(QStringLiteral("tbDel")), &QAction::triggered, this, [this] { tbDelClick(); });
    connect(tbBacthPrint, &QAction::triggered, this, [this] { tbBacthPrintClick(); });
    connect(ToolItem(QStringLiteral("tbJob")), &QAction::triggered, this, [this] { tbJobClick(); });
    connect(ToolItem(QStringLiteral("tbCommit")), &QAction::triggered, this, [this] { tbCommitClick(); });
    connect(ToolItem(QStringLiteral("tbCopy")), &QAction::triggered, this, [this] { tbCopyClick(); });
    connect(ToolItem(QStringLiteral("tbCompare")), &QAction::triggered, this,
            [this] { CompareMarkedBills(*MainGrid, lBill, lType, QLatin1Char('B')); });
    connect(ToolItem(QStringLiteral("tbAnalyse")), &QAction::triggered, this,
            [this] { OpenMarkedBillsStat(*MainGrid, lBill, QStringLiteral("D")); });
    connect(cbLevel, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });
    connect(cbxInvoiceType, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });
    for (QCheckBox* b : {cbxAutoRefresh, cbxCloseMessage})
        connect(b, &QCheckBox::toggled, this, [this] {
            // Both check boxes share this handler, but only the refresh box decides about the
            // timer. Toggling the other box while the timer runs merely starts its minute anew.
            if (cbxAutoRefresh->isChecked())
                TimerAutoRefresh->start();
            else
                TimerAutoRefresh->stop();
        });
    connect(TimerTree, &QTimer::timeout, this, [this] { DraftTreeTimer(); });
    MainGrid->OnDblClick = [this](QObject*) { tbEditClick(); };
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            tbEditClick();
        } else if (key == Qt::Key_Delete) {
            key = 0;
            tbDelClick();
        }
    };
    // The buttons are updated on the next pass of the event loop, because UpdateDraftButtons reads
    // the grid's current row and should find the new one. With the window as context, the call is
    // dropped if the window is gone by then.
    MainGrid->OnSelectCell = [this](QObject*, int, int, bool&) { QTimer::singleShot(0, this, [this] { UpdateDraftButtons(); }); };

    // FormCreate of the window.
    LoadCompanySelector(QString());
    // Hiding the box does more than tidy the bar: LoadData and tbDelClick both test whether
    // cbLevel is visible before they consider the audit state.
    const bool audit = SysOption(40);
    Label3->setVisible(audit);
    cbLevel->setVisible(audit);
    // closeEvent writes this setting back under the same name, so the choice lasts from one window
    // to the next. A missing entry counts as off.
    const bool autoRefresh = ReadClientIni(QStringLiteral("DraftAutoRefresh"), QStringLiteral("False"),
                                           QStringLiteral("ClientConfig"))
                                 .compare(QLatin1String("True"), Qt::CaseInsensitive)
                             == 0;
    cbxAutoRefresh->setChecked(autoRefresh);
    if (autoRefresh)
        TimerAutoRefresh->start();
    QStringList states;
    // The first state stands for no filter, since ApplyGridFilter looks only at positions above 0.
    FillMallOrderStates(states);
    cbxInvoiceType->addItems(states);
}

TfrmQueryDraftBill::~TfrmQueryDraftBill() = default;

// This is the index of the last data column, so loops run up to and including it. The setup and
// the fill both take it from here, which keeps the captions and the cells in step.
int TfrmQueryDraftBill::DataColumns() const { return SysOption(40) ? 22 : 18; }

void TfrmQueryDraftBill::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    MainGrid->ClearAllRows();
    // One more than the last index, for the row number in column 0: 23 columns with option 40,
    // otherwise 19.
    const int cols = DataColumns() + 1;
    DefColCount = cols;
    for (int c = 0; c < cols; ++c) {
        Columns[size_t(c)] = TQueryColumn();
        Columns[size_t(c)].ColCaption = QString::fromUtf16(kCaptions[c]);
        Columns[size_t(c)].ColField = c ? QString::fromLatin1(kFields[c]) : QString();
    }
    Columns[10].ColControlType = ctCurrency;
    // With this parameter at 1 the four invoice columns are shown as shipping state, waybill
    // number, freight and shipping date. Only the captions change. The fields behind them keep
    // their names, so the filter on InvoiceType works in both cases.
    if (GetSysParam(QStringLiteral("BillMasterInvoice"), QString()).trimmed() == QLatin1String("1")) {
        Columns[14].ColCaption = QStringLiteral("出库状态");
        Columns[15].ColCaption = QStringLiteral("货运单号");
        Columns[16].ColCaption = QStringLiteral("货运费用");
        Columns[17].ColCaption = QStringLiteral("发货日期");
    }
    LinkColCount = 7;
    QueryTitle = Mode == 2 ? QStringLiteral("多级审核报警") : QStringLiteral("查看草稿单据");
    BuildGrid();
    // In mode 2 the list is an audit alarm, so the tools that change or post drafts are hidden,
    // and the box below opens on the drafts not yet audited, without a choice for all.
    if (Mode == 2)
        for (const char* name : {"tbEdit", "tbDel", "tbCopy", "tbCommit", "tbJob"})
            ToolItem(QLatin1String(name))->setVisible(false);
    // The box is emptied first so that a second setup does not double its entries. LoadData goes
    // by the data value and not the position: 1 is audited, 0 not audited, and 99 leaves the audit
    // state out.
    cbLevel->clear();
    if (Mode == 2) {
        cbLevel->addItem(QStringLiteral("已审核"), 1);
        cbLevel->addItem(QStringLiteral("未审核"), 0);
        cbLevel->setCurrentIndex(1);
    } else {
        cbLevel->addItem(QStringLiteral("[所有]"), 99);
        cbLevel->addItem(QStringLiteral("已审核"), 1);
        cbLevel->addItem(QStringLiteral("未审核"), 0);
        cbLevel->setCurrentIndex(0);
    }
    // Option 40 decides whether the grid has 23 or 19 columns, so each form loads its column
    // settings under a key of its own.
    MainGrid->LoadColCustom(SysOption(40) ? QStringLiteral("1") : QStringLiteral("2"));
}

bool TfrmQueryDraftBill::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    // The operator passed to the list query is the user's own ID, or "00000" for a user who holds
    // right 571.
    const QString op = CheckRight(571, 1, false) ? QStringLiteral("00000") : GetUserID();
    QueryDataSet.Close();
    QueryDataSet.Params.Clear();
    const int level = cbLevel->currentData().toInt();
    // The list's own result is not tested: a failed call leaves the list empty.
    const TFilterRecord& f = Filter;
    // The audit query takes just the company and the level, so the conditions in Filter count only
    // in the other branch. isVisible is also false while the window itself is not yet shown, and
    // the load on opening therefore takes the plain list unless the mode is 2.
    if (Mode == 2 || (cbLevel->isVisible() && level != 99))
        ycb::entry::SrvQueryAuditDrafts(QueryDataSet, GetSelectedCompanyID(), level);
    else
        ycb::entry::SrvQueryBillList(QueryDataSet, GetSelectedCompanyID(),
                                     {f.BranchID, f.AccountID, dateText(f.BeginDate), dateText(f.EndDate), f.ClientID,
                                      f.PersonID, f.StockID, f.WareID, f.Summary, f.Explain, f.MemoOne, f.DetailMemo,
                                      f.InvoiceType, f.Number, QStringLiteral(" BillID "), 0, 1, QStringLiteral("nored"), op});
    // The result says whether at least one draft was listed, and tbDelClick uses it to notice that
    // the list has become empty. The set can be closed right after, because the rows have been
    // copied into the grids.
    const bool any = ShowQueryData();
    QueryDataSet.Close();
    return any;
}

QString TfrmQueryDraftBill::BuildDraftTypeFilter() const
{
    if (TreeLevel == 1) {
        // A group: every bill type below the chosen node.
        QStringList parts;
        // A node with the types 115 and 121 below it gives "BillType = 115 or BillType = 121". A
        // node without children adds no part, and the chosen type below is used instead.
        if (QTreeWidgetItem* node = TreeView->currentItem())
            for (int i = 0; i < node->childCount(); ++i)
                parts << QStringLiteral("BillType = ") + QString::number(TreeRecord(node->child(i)).IndexID);
        if (!parts.isEmpty())
            return parts.join(QStringLiteral(" or "));
    }
    // Type 0 means that no type is chosen, and the empty text leaves every type in the list.
    if (ChosenBillType == 0)
        return QString();
    return QStringLiteral("BillType = ") + QString::number(ChosenBillType);
}

void TfrmQueryDraftBill::DraftTreeTimer()
{
    QTreeWidgetItem* node = TreeView->currentItem();
    // With the tree hidden, empty or without a current node there is no choice to take over, so
    // the present type and the list stay as they are.
    if (TreeView->isHidden() || TreeView->topLevelItemCount() == 0 || !node)
        return;
    const TTreeIDRec rec = TreeRecord(node);
    // BuildDraftTypeFilter reads both values, so they are set before the list is loaded again.
    ChosenBillType = rec.IndexID;
    TreeLevel = rec.NodeIndex;
    LoadData();
}

void TfrmQueryDraftBill::ApplyGridFilter()
{
    QString f = BuildDraftTypeFilter();
    // AND binds more tightly than OR. Without the brackets, a shipping state added to "BillType =
    // 115 or BillType = 121" would restrict type 121 alone and let every draft of type 115
    // through.
    if (f.contains(QLatin1String(" or ")))
        f = QLatin1Char('(') + f + QLatin1Char(')');
    if (cbxInvoiceType->currentIndex() > 0) {
        if (!f.isEmpty())
            f += QStringLiteral(" AND ");
        f += QStringLiteral(" InvoiceType=") + QuotedSql(cbxInvoiceType->currentText());
    }
    BaseFilter = f;
    TfrmBaseQueryForm::ApplyGridFilter();
}

bool TfrmQueryDraftBill::ShowQueryData()
{
    TfrmBaseQueryForm::ShowQueryData();
    // Both grids are emptied before filling. A shorter list would otherwise leave old rows below
    // it, and old bill IDs in the link grid that the actions would still act on.
    MainGrid->ClearAllRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    if (link)
        link->ClearAllRows();
    int row = 0;
    if (QueryDataSet.Active()) {
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            ++row;
            // Row 0 is the heading, so draft number n sits in row n and the grid needs n + 1 rows.
            if (row >= MainGrid->RowCount())
                MainGrid->SetRowCount(row + 1);
            MainGrid->SetGridCell(0, row, QString::number(row));
            for (int c = 1; c <= DataColumns(); ++c)
                MainGrid->SetGridCell(c, row, FieldText(QueryDataSet, kFields[c]));
            // The bill-type name is the client's own table.
            if (MainGrid->GetGridCell(2, row).isEmpty())
                MainGrid->SetGridCell(2, row, ycb::GetBillTypeName(int(FieldText(QueryDataSet, "BillType").toInt())));
            // The loop above put the plain field text into column 10, and this replaces it with
            // the amount rounded for display.
            MainGrid->SetGridCell(10, row, RoundByKindText(dkAmount, ParseFloat(FieldText(QueryDataSet, "SumTo"))));
            if (link)
                for (int k = 1; k <= 6; ++k)
                    link->SetCells(k, row, FieldText(QueryDataSet, kLinks[k]));
        }
    }
    // At least 28 rows are kept: 5 drafts give 28 rows, 40 drafts give 41. Rows past the last
    // draft have no bill ID, which is how the actions recognise them.
    MainGrid->SetRowCount(std::max(28, row + 1));
    if (row > 0)
        MainGrid->SetRow(1);
    UpdateDraftButtons();
    // Masking comes after the amounts are written, since a value put into column 10 later would
    // show in full to a user without right 455.
    if (!CheckRight(455, 1, false))
        ycb::MaskGridColumn(*MainGrid, 10, 1);
    return row > 0;
}

void TfrmQueryDraftBill::RefreshMessage() { LoadData(); }

void TfrmQueryDraftBill::UpdateDraftButtons()
{
    const int row = MainGrid->Row();
    // The value "0" in CanEditDel is the one that allows the action. Delete and copy are enabled
    // for a filled row with this value and disabled for a blank row or any other value.
    const bool own = row > 0 && MainGrid->LinkGrid() && !MainGrid->LinkGrid()->Cells(lBill, row).isEmpty()
                     && MainGrid->LinkGrid()->Cells(lCanEditDel, row).trimmed() == QLatin1String("0");
    ToolItem(QStringLiteral("tbDel"))->setEnabled(own);
    ToolItem(QStringLiteral("tbCopy"))->setEnabled(own);
}

bool BillListCompanyGuard(const QString& selectedCompanyId)
{
    // User "00000" may work on any company's bills. Other users pass only while the company
    // selected in the window is their own.
    if (GetUserID() == QLatin1String("00000") || selectedCompanyId == GetCompanyID())
        return true;
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("不可以操作其他公司资料，请选择本公司再试！"), QStringLiteral("myok"),
                    answer);
    return false;
}

QList<int> MarkedListRows(const TStringExGrid& grid)
{
    // Row 0 is the heading and is left out. Blank rows below the last record can be among the
    // result, so callers have to test the bill ID or the row number before using a row.
    QList<int> rows;
    for (int r = 1; r < grid.RowCount(); ++r)
        if (grid.GetRowSelected(r))
            rows << r;
    // Without a multi-row selection the current row is the marked one.
    if (rows.isEmpty() && grid.Row() > 0)
        rows << grid.Row();
    return rows;
}

bool TfrmQueryDraftBill::CompanyGuard() { return BillListCompanyGuard(GetSelectedCompanyID()); }

QList<int> TfrmQueryDraftBill::markedRows() const { return MarkedListRows(*MainGrid); }

void TfrmQueryDraftBill::tbEditClick()
{
    if (!CompanyGuard())
        return;
    const int row = MainGrid->Row();
    TStringExGrid* link = MainGrid->LinkGrid();
    if (row <= 0 || !link)
        return;
    const int billId = link->Cells(lBill, row).toInt();
    if (billId == 0)
        return;
    const bool maker = link->Cells(lMaker, row) == GetUserID();
    // Action 'E' goes to a user with right 572, to user "00000" and to the operator of the draft.
    // Others open it with 'D'.
    const QChar action = !CheckRight(572, 1, false) && GetUserID() != QLatin1String("00000") && !maker ? QLatin1Char('D')
                                                                                                       : QLatin1Char('E');
    // The bill window can outlive this list. The QPointer lets its callback notice that the list
    // is gone and skip the refresh.
    QPointer<TfrmQueryDraftBill> self(this);
    // The stored bill is a draft (state 'B'): its lines are read from the draft tables.
    ycb::bills::OpenBillProc(this, link->Cells(lType, row).toInt(), billId, QLatin1Char('B'), action, 0,
                             [self]() {
                                 if (self)
                                     self->PostRefresh();
                             });
}

void TfrmQueryDraftBill::tbDelClick()
{
    if (!CheckRight(549, 1, true) || !CompanyGuard())
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("是否确定删除选中的草稿单据？"), QStringLiteral("myyesno"), answer,
                    QStringLiteral("question"));
    if (answer != QLatin1String("myok"))
        return;
    TStringExGrid* link = MainGrid->LinkGrid();
    bool deleted = false;
    int count = 0;
    for (int row : markedRows()) {
        const int type = link->Cells(lType, row).toInt(), billId = link->Cells(lBill, row).toInt();
        if (type == 0 || billId == 0)
            continue;
        // This counts the drafts handled and not the grid rows, so the message below may say 2 for
        // a draft in row 7.
        ++count;
        // The number of audit levels set up for this bill type. It stays 1 if no setup is found,
        // and the test below then treats no draft as audited, because it starts at level 2.
        int levels = 1;
        TClientDataSet ds;
        if (PrepareSQLInto(ds, QStringLiteral("SELECT Auditing FROM AAAAAAL WHERE BillType = %1 GROUP BY Auditing").arg(type)) >= 0
            && ds.Active() && !ds.IsEmpty()) {
            ds.First();
            levels = int(ds.Fields(0).AsInteger());
        }
        bool audited = false;
        // Columns 19 to 22 hold the auditors of levels 2 to 5, and a name counts only if the type
        // has that level: with 3 levels, columns 19 and 20 count and 21 is ignored. The block
        // applies while the audit box is visible, and neither to user "00000" nor to the user's
        // own drafts.
        if (cbLevel->isVisible() && GetUserID() != QLatin1String("00000") && link->Cells(lMaker, row) != GetUserID())
            for (int k = 0; k < 4; ++k)
                if (!MainGrid->GetGridCell(19 + k, row).isEmpty() && levels >= 2 + k)
                    audited = true;
        if (audited) {
            ShowMessageForm(QString(),
                            QStringLiteral("选中的第%1张草稿已审核，不能删除！\r按确定键继续，或按取消键停止！").arg(count),
                            QStringLiteral("myokcancel"), answer, QStringLiteral("info"));
            // Confirming skips this draft and goes on with the next. Cancelling ends the loop, but
            // drafts already deleted stay deleted and the list is still reloaded below.
            if (answer == QLatin1String("myok"))
                continue;
            break;
        }
        if (ycb::entry::SrvDeleteDraft(type, billId) == 0) {
            // The log takes the bill number from the grid, so it has to be written before LoadData
            // refills the rows.
            WriteWorkLog(windowTitle(), QStringLiteral("删除单据"),
                         GetUserName() + QStringLiteral("删除单据") + QLatin1Char('[') + MainGrid->GetGridCell(3, row)
                             + QLatin1Char(']'));
            deleted = true;
        }
    }
    // The list is read again only if something was deleted. A false result then means that no
    // drafts are left to show.
    if (deleted && !LoadData())
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("草稿单据已全部删空, 请确认退出!"), QStringLiteral("myok"),
                        answer, QStringLiteral("info"));
}

void TfrmQueryDraftBill::tbBacthPrintClick()
{
    QString answer;
    const QList<int> rows = markedRows();
    bool any = false;
    // Rows past the last draft have no row number in column 0, so a selection made up of such rows
    // counts as nothing chosen.
    for (int r : rows)
        any = any || !MainGrid->Cells(0, r).isEmpty();
    if (!any) {
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("请先选中打印的单据，按Ctrl或Shift可以多选！"),
                        QStringLiteral("myok"), answer);
        return;
    }
    // With option 46 a bill must be audited before it is printed, so drafts cannot be printed in
    // bulk.
    if (SysOption(46)) {
        ShowMessageForm(QStringLiteral("提示信息"),
                        QStringLiteral("系统配置启用了打印单据之前必须审核单据，不能使用草稿批量打印功能！"),
                        QStringLiteral("myok"), answer);
        return;
    }
    TStringExGrid* link = MainGrid->LinkGrid();
    // Each draft is opened with action 'P'. No callback is given, so the list is not refreshed
    // afterwards. A row without a bill ID is passed over.
    for (int r : rows)
        if (const int billId = link->Cells(lBill, r).toInt())
            ycb::bills::OpenBillProc(this, link->Cells(lType, r).toInt(), billId, QLatin1Char('B'), QLatin1Char('P'), 0, {});
}

void TfrmQueryDraftBill::tbCopyClick()
{
    WriteWorkLog(windowTitle(), QStringLiteral("复制单据"), GetUserName() + QStringLiteral("复制单据"));
    if (!CompanyGuard())
        return;
    QString answer;
    if (markedRows().size() >= 2) {
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("每次只能选择一张草稿复制！"), QStringLiteral("myok"), answer, QStringLiteral("info"));
        return;
    }
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    const int billId = link->Cells(lBill, row).toInt();
    if (billId == 0)
        return;
    // The source must belong to category G, and the target type below is chosen with the same
    // letter.
    if (!IsBillTypeInCategory(QLatin1Char('G'), link->Cells(lType, row).toInt())) {
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("该单据不是一张物流单据，不能复制！"), QStringLiteral("myok"), answer);
        return;
    }
    int target = 0;
    QString company;
    // The dialog fills in the type and the company of the copy, so the copy can end up in another
    // company than the draft.
    if (!SelectBillType(QLatin1Char('G'), target, company))
        return;
    // With option 13 the copy takes the next number of its type in the target company; without
    // it the copy has none until it is saved.
    QString number;
    if (SysOption(13)) {
        const QString prefix = ycb::bills::frame::BillNumberPrefix();
        // The new counter comes back in element 7 of the reply, the place of the empty last
        // argument. It is formatted by the rules of the target type, not those of the draft.
        const QVariantList out = CallServer(1084, {GetUserID(), company, prefix, 2, target, QString(), QString(), QVariant()});
        number = ycb::FormatBillNumber(out.value(7).toInt(), ycb::bills::frame::BillNumberFormat(target),
                                       QDateTime(GetBusinessDate(), QTime()));
    }
    // PostDraft uses the same server call to copy a draft for posting, with -99 where the target
    // type stands here.
    CallServer(1021, {GetUserID(), company, billId, target, QString(), number, 0});
    LoadData();
}

void TfrmQueryDraftBill::tbCommitClick()
{
    if (!CompanyGuard())
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("提交后删除草稿单据吗？"), QStringLiteral("myyesno"), answer,
                    QStringLiteral("question"));
    // Answering no does not stop the action, it merely keeps the user's own drafts after they are
    // handed over. Leaving the operator choice below without a selection is what cancels.
    const bool deleteOwn = answer == QLatin1String("myok");
    QString person;
    if (!SelectOperator(person))
        return;
    TStringExGrid* link = MainGrid->LinkGrid();
    int count = 0;
    for (int row : markedRows()) {
        const int billId = link->Cells(lBill, row).toInt();
        if (billId == 0)
            continue;
        // A draft can be handed over only by the operator who entered it, and user "00000" gets no
        // exception here. The rest of the marked rows still go on.
        if (link->Cells(lMaker, row) != GetUserID()) {
            ShowMessageForm(QStringLiteral("错误"), QStringLiteral("该草稿是其他操作员录入的！不能提交？按确定键继续..."), QStringLiteral("myok"),
                            answer, QStringLiteral("error"));
            continue;
        }
        // Counted after the skipped rows, so the number in the failure message is the place among
        // the drafts sent and not the grid row.
        ++count;
        if (ResultCode(CallServer(1022, {GetUserID(), GetCompanyID(), billId, person, deleteOwn, 0})) != 0) {
            ShowMessageForm(QStringLiteral("错误"), QStringLiteral("第%1行草稿提交失败！继续提交吗？").arg(count), QStringLiteral("myyesno"),
                            answer);
            // Stopping here leaves the drafts already handed over as they are. The reload after
            // the loop shows the result in either case.
            if (answer != QLatin1String("myok"))
                break;
        }
    }
    LoadData();
}

void TfrmQueryDraftBill::tbJobClick()
{
    QString answer;
    if (!CheckRight(415, 1, false)) {
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("你没有批量过帐的权限，请联系管理员！"), QStringLiteral("myok"), answer);
        return;
    }
    if (!CompanyGuard())
        return;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("是否将选中的草稿全部过账？"), QStringLiteral("myyesno"), answer,
                    QStringLiteral("question"));
    if (answer != QLatin1String("myok"))
        return;
    const QList<int> rows = markedRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    bool deleteAfter = true;
    // A single marked draft from another shop, by link column 3, is posted and deleted without a
    // question. In the other cases option 85 lets the user choose, and without that option the
    // drafts are deleted too.
    if (rows.size() == 1 && link && link->Cells(3, rows.first()) != GetShopID())
        deleteAfter = true;
    else if (SysOption(85)) {
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("过账后删除草稿单据吗？"), QStringLiteral("myyesno"), answer,
                        QStringLiteral("question"));
        deleteAfter = answer == QLatin1String("myok");
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int posted = 0, refused = 0;
    for (int row : rows) {
        const int billId = link ? link->Cells(lBill, row).toInt() : 0;
        if (billId == 0)
            continue;
        // The order matters: a draft that fails a check is neither copied nor posted. Rows without
        // a bill ID were skipped above, so the two counts add up to the drafts tried.
        if (CheckDraftForPosting(row, billId) && PostDraft(row, link->Cells(lType, row).toInt(), deleteAfter))
            ++posted;
        else
            ++refused;
    }
    QApplication::restoreOverrideCursor();
    ShowMessageForm(QStringLiteral("提示信息"),
                    refused == 0 ? QStringLiteral("批量过账成功,请再检查一下相关数据！")
                                 : QStringLiteral("批量过账结束：%1张草稿过账成功，%2张草稿没有过账，仍留在草稿中，请再检查一下相关数据！")
                                       .arg(posted)
                                       .arg(refused),
                    QStringLiteral("myok"), answer);
    LoadData();
}

bool TfrmQueryDraftBill::CheckDraftForPosting(int row, int billId)
{
    QString answer;
    // Shows the text and answers false, so that a refusal can be written as one return statement.
    const auto info = [&](const QString& text) {
        ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myok"), answer);
        return false;
    };
    TClientDataSet master;
    // The draft is read from the server again, because the list may be out of date and another
    // user may have deleted or changed the bill since.
    if (ycb::bills::frame::LoadBillMaster(billId, master) < 0 || !master.Active() || master.IsEmpty())
        return info(QStringLiteral("这张单据不存在,可能已经被其他用户删除！"));
    master.First();
    const auto field = [](const TClientDataSet& ds, const char* name) {
        const TField* f = ds.FindField(QString::fromLatin1(name));
        return f && !f->IsNull() ? f->AsString().trimmed() : QString();
    };
    const QString number = field(master, "NUMBER");
    const int type = ParseInt(field(master, "BillType"));
    // The bill type serves as the number of the right, so posting is permitted separately for each
    // type.
    if (!CheckRight(type, 3, false))
        return info(QStringLiteral("您没有过账此张单据的权限！\r单据编号：") + number);
    // With the messages closed, or without a number, the draft keeps the number it has and nothing
    // is asked. Otherwise a new number may already stand in the grid cell when one of the checks
    // below refuses the draft.
    if (!cbxCloseMessage->isChecked() && !number.isEmpty() && !draftcheck::keepOrRenumber(MainGrid, row, type, number))
        return false;
    // The text ends inside an open bracket, and the entries of the table below begin with the
    // closing one.
    const QString lead = QStringLiteral("编号为:[") + number;
    // Like info, this answers false, but with a beep and a stop sign. It is also handed to
    // goodsLineAccepted, so that refusals of a line look the same as those of the header.
    const auto stop = [&](const QString& text) {
        QApplication::beep();
        ShowMessageForm(QStringLiteral("错误"), text, QStringLiteral("myok"), answer, QStringLiteral("stop"));
        return false;
    };
    const bool trade = ycb::bills::IsTradeBillType(type), money = ycb::bills::IsMoneyBillType(type);
    const QString stock = field(master, "StockID"), stock2 = field(master, "StockID2");
    // The first true condition supplies the message. Types 161 to 166 need a client just as trade
    // bills do, but 136 to 138 are exempt even if they count as trade. For 136, 137, 222 and 223
    // the second warehouse must be given and must differ from the first.
    const struct {
        bool refused;
        const char* text;
    } header[] = {
        {field(master, "ClientID").isEmpty() && (trade || (type >= 161 && type <= 166)) && !(type >= 136 && type <= 138),
         "]的单据，必须输入往来单位!"},
        {stock.isEmpty() && !money && type != 154 && type != 158 && type != 166, "]的单据，必须输入仓库!"},
        {field(master, "PersonID").isEmpty() && SysOption(7), "]的单据，必须输入经手人!"},
        {stock2.isEmpty() && QList<int>{135, 136, 137, 222, 223}.contains(type), "]的单据，必须输入仓库！"},
        {!field(master, "ifcheck").isEmpty() && !ycb::IsSelectableAccount(field(master, "ifcheck")),
         "]的单据，不能选此差额对应科目!"},
        {field(master, "projectid").isEmpty() && SysOption(89) && trade, "]的单据，必须输入部门!"},
        {IsInvalidDateText(field(master, "DATE").left(10)), "]的单据，输入日期错误！"},
        {!stock2.isEmpty() && stock2 == stock && QList<int>{136, 137, 222, 223}.contains(type),
         "]的单据，出入的仓库相同，请重新选择！"},
    };
    for (const auto& h : header)
        if (h.refused)
            return stop(lead + QString::fromUtf8(h.text));
    // The audit check comes after the header checks and before the lines are read, so a draft that
    // is not through its audit costs no further query.
    if (!ycb::bills::CheckBillAuditDone(GetSelectedCompanyID(), type, billId, number))
        return false;

    TClientDataSet lines;
    if (ycb::bills::frame::LoadBillLines(ycb::GetBillTableTag(QStringLiteral("B"), type), billId, lines) < 0 || !lines.Active())
        return stop(lead + QStringLiteral("]的单据，没有有效数据!"));
    int count = 0, goodsLine = 0;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        ++count;
        if (ParseInt(field(lines, "Orientation")) != 1001)
            continue;
        ++goodsLine;
        if (!draftcheck::goodsLineAccepted(lines, type, number, goodsLine, billId, cbxCloseMessage->isChecked(), stop))
            return false;
    }
    // Only a draft without any line is refused here. One whose lines are all of another kind than
    // goods passes.
    if (count == 0)
        return stop(QStringLiteral("没有有效数据!"));
    return true;
}

bool TfrmQueryDraftBill::PostDraft(int row, int billType, bool deleteAfter)
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int draftId = link->Cells(lBill, row).toInt();
    QString answer;
    // What gets posted is a copy and not the draft itself, made under the number in the grid cell,
    // which keepOrRenumber may have replaced. A result above 0 is the ID of the copy, and the
    // draft stays as it is until the posting has succeeded.
    const int copy = ResultCode(CallServer(1021, {GetUserID(), GetSelectedCompanyID(), draftId, -99, QString(),
                                                  MainGrid->GetGridCell(3, row), 0}));
    if (copy <= 0) {
        ShowMessageForm(QStringLiteral("系统提示"), QStringLiteral("复制单据出错"), QStringLiteral("myok"), answer, QStringLiteral("warning"));
        return false;
    }
    // This posts the copy by its own ID. In the reply, element 7 is the result code and elements 8
    // to 11 are the details for the error box.
    const QVariantList r = CallServer(1033, {GetUserID(), GetSelectedCompanyID(), AppInfo().IndustryCode, copy, billType,
                                             CheckRight(590, 1, false) ? 1 : 0, 0, 0, QString(), QString(), QString(), QString()});
    const int code = r.value(7).toInt();
    if (!cbxCloseMessage->isChecked() && (code < 0 || code == 4)) {
        // The short texts of this window come first. A code without one goes to the general
        // posting error box together with the details from the reply.
        const QString text = draftPostMessage(code);
        if (!text.isEmpty())
            ShowMessageForm(QStringLiteral("系统提示"), text, QStringLiteral("myok"), answer, QStringLiteral("warning"));
        else
            ycb::bills::ShowPostError(code, r.value(8).toString(), r.value(9).toString(), r.value(11).toString(),
                                      r.value(10).toString());
    }
    // A negative code ends here, before the number takes effect and before the draft could be
    // deleted, so the draft remains in the list.
    if (code < 0)
        return false;
    // The number the copy was posted under takes effect where numbers count at posting.
    if (SysOption(13) && ParseInt(GetSysParam(QStringLiteral("BillNumberNewBill"), QString())) != 1 &&
        ParseInt(GetSysParam(QStringLiteral("BillNumberEffect"), QString())) == 1)
        ycb::bills::frame::SrvBillNumber(ycb::bills::frame::BillNumberPrefix(), 4, billType, QString(), QString());
    // The draft goes last, once its copy is posted. If deleting fails, the user is told, but the
    // posting stands and the row still counts as posted.
    if (deleteAfter && ycb::entry::SrvDeleteDraft(link->Cells(lType, row).toInt(), draftId) != 0)
        ShowMessageForm(QStringLiteral("系统提示"), QStringLiteral("删除原始单据失败"), QStringLiteral("myok"), answer, QStringLiteral("warning"));
    return true;
}

void TfrmQueryDraftBill::closeEvent(QCloseEvent* e)
{
    // The constructor reads this value when the window is next opened. It is saved before the base
    // class handles the event, while the check box is sure to exist.
    WriteClientIni(QStringLiteral("DraftAutoRefresh"), cbxAutoRefresh->isChecked() ? QStringLiteral("True") : QStringLiteral("False"),
                   QStringLiteral("ClientConfig"));
    TfrmBaseQueryForm::closeEvent(e);
}

TfrmQueryDraftBill* ShowDraftBills(int rightNo, int mode, const TFilterRecord& filter, bool noFilter,
                                   const QString& filterValue)
{
    auto* w = new TfrmQueryDraftBill(QApplication::activeWindow());
    w->RightNo = rightNo;
    w->Mode = mode;
    w->FilterValue = filterValue;
    if (noFilter) {
        w->Filter = TFilterRecord();
        w->ChosenBillType = 0;
    } else {
        // A caller's conditions always look at the last 30 days up to the business date.
        w->Filter = filter;
        // These two dates replace whatever period the caller's filter had. With a business date of
        // 31 March the list starts at 1 March.
        w->Filter.BeginDate = GetBusinessDate().addDays(-30);
        w->Filter.EndDate = GetBusinessDate();
        w->ChosenBillType = filter.BillType;
    }
    // The grid is set up before the first load because this fills cbLevel, whose value LoadData
    // reads, and clears the rows. It depends on Mode, which is therefore set further up.
    w->SetupQueryGrid();
    // The hidden types are set before the tree is loaded, so that they are known when its nodes
    // are built.
    w->HiddenBillTypes = {3, 117, 118};
    w->LoadClassTree(QStringLiteral("00000"), QLatin1Char('I'), QString());
    // The tree stands on the type the list opens with: its first node would choose another type
    // as soon as the tree's timer runs.
    if (w->ChosenBillType != 0)
        for (QTreeWidgetItemIterator it(w->TreeView); *it; ++it)
            if (TfrmBaseQueryForm::TreeRecord(*it).IndexID == w->ChosenBillType && (*it)->childCount() == 0) {
                w->TreeView->setCurrentItem(*it);
                break;
            }
    // Pending events are handled before the server call, with user input held back so that nobody
    // can act on a list that is not yet filled.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    w->LoadData();
    w->Shown = true;
    w->MainGrid->setFocus();
    w->ShowForm();
    return w;
}
