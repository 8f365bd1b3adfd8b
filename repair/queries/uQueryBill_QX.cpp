/*
 * Lets the user query repair orders by a filter and shows the selected order's repair lines, parts
 * and charges below the list. QueryRepairBills fills QueryDataSet, FillOrderList puts it into
 * MainGrid, and the record number in link column 2 ties each row back to its record. A change of
 * row clears the details and loads those of the new order into CurrentMaster and the lower grids,
 * on which the page, history and car buttons then work. Several methods move QueryDataSet's
 * current record, so code here sets the record number before reading fields. Separate functions
 * upload orders to the car record service and reset their upload mark.
 */
#include "repair/queries/uQueryBill_QX.h"

#include "controls/grid/GridTools.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "online/records/CarRecord.h"
#include "core/util/NumberUtils.h"
#include "core/login/AppInfo.h"
#include "core/login/ResultCode.h"
#include "core/login/SysParams.h"
#include "repair/BasicInfoList_QX.h"
#include "repair/SysPublic_QX.h"
#include "repair/order/RepairBillOpener.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/order/RepairGridLoad_QX.h"
#include "repair/order/RepairMaster_QX.h"
#include "repair/queries/RepairQueryCalls.h"
#include "repair/queries/uQueryBillSingle_QX.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace querybill {

// Held in a function so that it exists at first use, whichever source sets it first. It is empty
// until SetSellAndBuyAnalyseOpener is called.
TSellAndBuyAnalyseOpener& analyseOpener()
{
    static TSellAndBuyAnalyseOpener opener;
    return opener;
}

// The charge kinds of a payer, in the columns 1 to 6 of the charge grid.
const char* const kFeeKinds[] = {"Repair", "Part", "OutBuy", "Material", "Entrust", "Other"};
// The payers of rows 1 to 4, in the order of the row headings in SetupQueryWindow. Payer, kind and
// "SumTo" make the field name: row 1, column 1 is CRepairSumTo, and row 4, column 2 is PPartSumTo.
// Reordering either list moves amounts under the wrong heading.
const char* const kPayers[] = {"C", "I", "W", "P"};

// The car's record in its edit form: to change it where the user may, else to look at it.
bool openCarRecord(int carId)
{
    TClientDataSet car;
    int code = 0;
    // The callback keeps its result in code as well as returning it, and that copy is tested
    // below, so a negative code reaches the user as a message.
    PullPrepared(AttachToServer(car), QStringLiteral("BasicProvider"), [&] {
        code = SrvRepairRecords(QLatin1Char('Y'), carId, 3, QString());
        return code;
    });
    if (code < 0) {
        ShowResultCodeMessage(code);
        return false;
    }
    // Mode M needs three things together: DeployMode is not 'm', SysOption(140) is on and the user
    // holds right 809/3. If one is missing, the mode is R.
    const QChar mode = AppInfo().DeployMode != QLatin1Char('m') && SysOption(140) && CheckRight(809, 3, false)
                           ? QLatin1Char('M')
                           : QLatin1Char('R');
    return OpenBasicInfoEdit_QX(1, 0, QLatin1Char('Y'), mode, &car);
}

// Reads a header amount by field name, which lets the charge code build its names in a loop
// instead of naming each member.
double masterNumber(const TBillMasterRecord& m, const QString& field)
{
    return ParseFloat(BillMasterFieldText(m, field));
}

} // namespace querybill

// Should be called before orders are selected: UpdateOrderButtons looks at the opener when it
// decides whether the parts grid has a menu.
void SetSellAndBuyAnalyseOpener(TSellAndBuyAnalyseOpener opener) { querybill::analyseOpener() = std::move(opener); }

// Returns false, doing nothing, while no opener has been set; true means that the opener was
// called, not that a window appeared.
bool OpenSellAndBuyAnalyse_QX(int rightNo, QChar kind, const QString& focusId)
{
    if (!querybill::analyseOpener())
        return false;
    querybill::analyseOpener()(rightNo, kind, focusId);
    return true;
}

// Builds the detail area under the list and gives the inherited toolbar new work. The columns wait
// for SetupQueryWindow, since they depend on QueryBillType. CurrentMaster holds the selected
// order's header and TotalsMaster the sums over the list, so switching between the two views does
// not damage the order's record.
TfrmQueryBill_QX::TfrmQueryBill_QX(QWidget* parent)
    : TfrmBaseQueryForm_QX(parent), CurrentMaster(std::make_unique<TBillMasterRecord>()),
      TotalsMaster(std::make_unique<TBillMasterRecord>())
{
    setObjectName(QStringLiteral("frmQueryBill_QX"));
    setWindowTitle(QStringLiteral("工单查询"));
    pnlTitle->show();
    LoadCompanySelector(QString());
    MainGrid->SetCreateLinkGrid(true);

    auto* details = new QWidget(this);
    auto* dl = new QVBoxLayout(details);
    dl->setContentsMargins(0, 0, 0, 0);
    lblHint = new QLabel(details);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    dl->addWidget(lblHint);
    auto* grids = new QHBoxLayout;
    const auto grid = [details](const char* name, const char* hint) {
        auto* g = new TStringExGrid(details);
        g->setObjectName(QLatin1String(name));
        g->setToolTip(QString::fromUtf8(hint));
        g->SetCreateLinkGrid(true);
        return g;
    };
    RepairGrid = grid("RepairGrid", "明细数据_维修项目");
    PartGrid = grid("PartGrid", "明细数据_领用配件");
    grids->addWidget(RepairGrid);
    grids->addWidget(PartGrid);
    dl->addLayout(grids);
    PayGrid = grid("PayGrid", "明细数据_收银信息");
    dl->addWidget(PayGrid);
    auto* bar = new QHBoxLayout;
    auto* group = new QGroupBox(details);
    auto* gl = new QHBoxLayout(group);
    rbThisBill = new QRadioButton(QStringLiteral("本单信息"), group);
    rbTotals = new QRadioButton(QStringLiteral("总计信息"), group);
    rbThisBill->setChecked(true);
    gl->addWidget(rbThisBill);
    gl->addWidget(rbTotals);
    bar->addWidget(group);
    lblInvoiceKinde = new QLabel(details);
    lblInvoiceNo = new QLabel(details);
    lblBillCount = new QLabel(details);
    bar->addWidget(new QLabel(QStringLiteral("发票类："), details));
    bar->addWidget(lblInvoiceKinde);
    bar->addWidget(new QLabel(QStringLiteral("发票号："), details));
    bar->addWidget(lblInvoiceNo);
    bar->addWidget(new QLabel(QStringLiteral("单数："), details));
    bar->addWidget(lblBillCount);
    bar->addStretch();
    dl->addLayout(bar);
    layout()->addWidget(details);
    // One connection is enough: the two buttons share a group box and exclude each other, so a
    // switch in either direction toggles rbThisBill exactly once.
    connect(rbThisBill, &QRadioButton::toggled, this, [this] { ShowFeeBreakdown(); });

    // Reuses a button of the base form under a new caption. Its connection to this window is
    // removed first, or the inherited action would run along with the new one.
    const auto item = [this](const char* name, const char* caption) {
        QAction* a = ToolItem(QLatin1String(name));
        a->setText(QString::fromUtf8(caption));
        a->setVisible(true);
        disconnect(a, &QAction::triggered, this, nullptr);
        return a;
    };
    connect(item("tbQuery", "查询"), &QAction::triggered, this, [this] {
        if (QueryRepairBills(true))
            FillOrderList();
    });
    connect(item("tbRefresh", "刷新"), &QAction::triggered, this, &TfrmQueryBill_QX::RefreshAfterChange);
    connect(item("tbEdit", "单据"), &QAction::triggered, this, [this] {
        const QString caption = ToolItem(QStringLiteral("tbEdit"))->text();
        WriteWorkLog(windowTitle(), caption, GetUserName() + caption);
        OpenCurrentOrder();
    });
    connect(item("tbLog", "历史"), &QAction::triggered, this, &TfrmQueryBill_QX::tbLogClick);
    connect(item("tbGraph", "附加项目"), &QAction::triggered, this, [this] { ShowPage(5); });
    connect(item("tbBillMode", "进厂检测"), &QAction::triggered, this, [this] { ShowPage(1); });
    connect(item("tbCompare", "完工检测"), &QAction::triggered, this, [this] { ShowPage(7); });
    connect(item("tbAnalyse", "车辆档案"), &QAction::triggered, this, &TfrmQueryBill_QX::tbAnalyseClick);
    tbUploadWWW = TBToolbar1->addAction(QStringLiteral("上传电子档"));
    tbUploadWWW->setObjectName(QStringLiteral("tbUploadWWW"));
    connect(tbUploadWWW, &QAction::triggered, this, &TfrmQueryBill_QX::tbUploadWWWClick);
    tbSetNoUpload = TBToolbar1->addAction(QStringLiteral("设置为未传"));
    tbSetNoUpload->setObjectName(QStringLiteral("tbSetNoUpload"));
    connect(tbSetNoUpload, &QAction::triggered, this, &TfrmQueryBill_QX::tbSetNoUploadClick);
    ycb::carrecord::LoginCarRecordServer();
    // Remembers the grid last entered. A toolbar button needs this, because the click itself does
    // not say which grid is meant; ToolGrid reads it.
    for (TStringExGrid* g : {MainGrid, RepairGrid, PartGrid, PayGrid})
        g->OnEnter = [this, g](QObject*) { ActiveGrid = g; };
    // Like item above, but caption and visibility stay as the base form set them.
    const auto retool = [this](QAction* a, std::function<void()> run) {
        disconnect(a, &QAction::triggered, this, nullptr);
        connect(a, &QAction::triggered, this, std::move(run));
    };
    // Shared by the three exports: without right 6 nothing is logged or written. ToolGrid() is
    // asked at the click, so the export takes the grid in use at that moment.
    const auto exportTo = [this](const char* caption, const std::function<void(TStringExGrid*)>& write) {
        if (!CheckRight(RightNo, 6, true))
            return;
        const QString c = QString::fromUtf8(caption);
        WriteWorkLog(windowTitle(), c, GetUserName() + c);
        write(ToolGrid());
    };
    retool(ToolItem(QStringLiteral("tbFind")), [this] { ToolGrid()->ShowFindDialog(); });
    retool(ToolItem(QStringLiteral("tbFiltrate")), [this] { ToolGrid()->FilterRows(false, QString()); });
    retool(ToolItem(QStringLiteral("tbSetup")), [this] {
        if (CheckRight(RightNo, 7, true))
            ToolGrid()->ShowColCustom();
    });
    // exportTo is captured by value here and in the lambdas below; it is a local of the
    // constructor, and the handlers run long after that has returned.
    const auto toExcel = [exportTo] { exportTo("导出到EXCEL", [](TStringExGrid* g) { g->ExportToExcel(QString(), QString()); }); };
    retool(ToolItem(QStringLiteral("tbExport")), toExcel);
    // The export menu comes from the base form, so its entries are recognised by object name. An
    // entry with another name keeps its inherited action.
    for (QAction* a : PopupGridExport->actions()) {
        if (a->objectName() == QLatin1String("mSaveToExcel"))
            retool(a, toExcel);
        else if (a->objectName() == QLatin1String("mSaveToDoc"))
            retool(a, [exportTo] { exportTo("导出到Word", [](TStringExGrid* g) { g->ExportToWord(QString()); }); });
        else if (a->objectName() == QLatin1String("mSaveToHTML"))
            retool(a, [exportTo] {
                exportTo("导出到HTML", [](TStringExGrid* g) {
                    const QString file = AskGridSaveName(GetGridExePath() + QStringLiteral("导出表格.Htm"),
                                                         QStringLiteral("Internet 超文本 (*.Htm,*.Html)|*.Htm;*.Html"));
                    // An empty name means that no file was chosen, and nothing is written.
                    if (!file.isEmpty())
                        g->ExportToHtml(file);
                });
            });
    }
    MainGrid->OnDblClick = [this](QObject*) { OpenCurrentOrder(); };
    MainGrid->OnSelectCell = [this](QObject*, int, int row, bool&) { MainGridSelectCell(row); };
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnDetail"));
    QAction* buy = menu->addAction(QStringLiteral("商品进货明细汇总表"));
    buy->setObjectName(QStringLiteral("mnDetailBuy"));
    connect(buy, &QAction::triggered, this, &TfrmQueryBill_QX::mnDetailBuyClick);
    PartGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PartGrid, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint& at) {
        // The flag is set by UpdateOrderButtons. Before that the property does not exist and reads
        // as false, so no menu opens.
        if (PartGrid->property("detailMenu").toBool())
            menu->popup(PartGrid->mapToGlobal(at));
    });
}

// Stands here because the two unique_ptr members need the complete TBillMasterRecord to delete it.
TfrmQueryBill_QX::~TfrmQueryBill_QX() = default;

// Only the repair and parts grids take over the toolbar. With the charge grid active, or none
// entered yet, the tools work on the order list.
TStringExGrid* TfrmQueryBill_QX::ToolGrid() const
{
    return ActiveGrid == RepairGrid || ActiveGrid == PartGrid ? ActiveGrid : MainGrid;
}

// Needs QueryBillType, which picks the title and the columns. The kinds 29, 2 and 4 are the order
// list, the repair items and the parts.
void TfrmQueryBill_QX::SetupQueryWindow()
{
    if (QueryBillType == 251)
        setWindowTitle(QStringLiteral("工单查询"));
    else if (QueryBillType == 254)
        setWindowTitle(QStringLiteral("保险单查询"));
    lblCaption->setText(windowTitle());
    InitBillGridColumns_QX(MainGrid, QueryBillType, 29);
    InitBillGridColumns_QX(RepairGrid, QueryBillType, 2);
    InitBillGridColumns_QX(PartGrid, QueryBillType, 4);
    // The upload methods read link columns 5 and 6, so at least seven columns must exist; a larger
    // count is kept.
    MainGrid->LinkGrid()->SetColCount(qMax(7, MainGrid->LinkGrid()->ColCount()));
    for (TStringExGrid* g : {MainGrid, RepairGrid, PartGrid, PayGrid})
        g->SetReadOnly(true);
    // Fourteen columns and six rows: the headings, four payers and the total row that FillFeeGrid
    // writes to row 5.
    PayGrid->SetColCount(14);
    PayGrid->SetRowCount(6);
    static const char* const cols[] = {"费  用", "工时费", "零件费", "外进货费", "物料费", "外加工费", "其他费", "合计",
                                       "客付保险比例", "客付保险金额", "客账管理费", "客账杂费", "客账折让金额", "总计"};
    static const char* const rows[] = {"客  账", "内  部", "索  赔", "保  险", "合  计"};
    for (int c = 0; c < 14; ++c)
        PayGrid->SetCells(c, 0, QString::fromUtf8(cols[c]));
    for (int r = 1; r <= 5; ++r)
        PayGrid->SetCells(0, r, QString::fromUtf8(rows[r - 1]));
    for (int c : {8, 9, 12})
        PayGrid->SetColWidths(c, 75);
}

// With ask the user edits the filter first; without it the last filter is used again. False means
// that there is nothing to fill the list with: the dialog was cancelled, no order was found or the
// call failed.
bool TfrmQueryBill_QX::QueryRepairBills(bool ask)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor at each of the returns below; override cursors stack, so
    // a missed restore would leave the wait cursor on.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    Filter.BillType = QueryBillType;
    // Left before anything is cleared, so cancelling the dialog keeps the present list and
    // details.
    if (ask && !ShowRepairBillFilter(Filter, true))
        return false;
    MainGrid->ClearAllRows();
    // Clears the current bill id as well, so that after a failed query the page, history and car
    // buttons find no order to work on.
    ClearOrderDetails();
    QueryDataSet.SetFilter(QString());
    const TFilterRecord_QX& f = Filter;
    // The place of each value is its meaning to the server. billsingle::queryCarOrders sends the
    // same query and has to be changed together with this list.
    const int code = CallRepairQuery(10030,
                                     {f.BillType, f.CarID, f.ClientID, f.PersonID, f.FromDate, f.ToDate, f.VINNumber,
                                      f.RegisterNo, f.BillNumber, f.OwnNumber, f.RepairStep, f.BillStep, f.ServiceType,
                                      f.RepairType},
                                     QueryDataSet);
    if (code == -2) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("对不起，找不到符合条件的过账单据！"), QStringLiteral("myok"),
                        answer, QStringLiteral("info"));
        return false;
    }
    // Other negative codes end the query without a message from here; the list has already been
    // emptied.
    if (code < 0)
        return false;
    QueryDataSet.SetIndexFieldNames(QString());
    return true;
}

// Call only after QueryRepairBills returned true. The row the cursor stands on gets its details at
// once, without waiting for a cell change.
void TfrmQueryBill_QX::FillOrderList()
{
    FillBillListGrid_QX(MainGrid, QueryDataSet);
    const QString rec = MainGrid->LinkGrid()->GetGridCell(2, MainGrid->Row());
    if (!rec.isEmpty() && ParseInt(rec) >= 0)
        LoadOrderDetails(ParseInt(rec));
    // Remembered so that selecting another cell of the same row does not load the order a second
    // time.
    LastRow = MainGrid->Row();
    UpdateOrderButtons(MainGrid->Row());
}

void TfrmQueryBill_QX::ClearOrderDetails()
{
    lblHint->clear();
    RepairGrid->ClearAllRows();
    PartGrid->ClearAllRows();
    // Starts at 1 in both directions to keep the headings in row 0 and column 0.
    for (int r = 1; r < PayGrid->RowCount(); ++r)
        for (int c = 1; c < PayGrid->ColCount(); ++c)
            if (!(r == 4 && c >= 8 && c <= 10))
                PayGrid->SetCells(c, r, QString());
    // 0 means no order: ShowFeeBreakdown, ShowPage, tbLogClick and tbAnalyseClick test it and do
    // nothing.
    CurrentBillID = 0;
    CurrentBillType = 0;
    CurrentMaster->Clear();
    // The grids are entered again after each Clear(), each under its kind number, 9 being the
    // charge grid.
    CurrentMaster->Grids[29] = MainGrid;
    CurrentMaster->Grids[2] = RepairGrid;
    CurrentMaster->Grids[4] = PartGrid;
    CurrentMaster->Grids[9] = PayGrid;
}

// Takes a record number counted from 1. Callers let 0 through, and it is refused here together
// with numbers past the last record. The details of the former order should have been cleared
// before.
void TfrmQueryBill_QX::LoadOrderDetails(int recNo)
{
    if (recNo <= 0 || recNo > QueryDataSet.RecordCount())
        return;
    QueryDataSet.SetRecNo(recNo);
    CurrentBillID = int(QueryDataSet.FieldByName(QStringLiteral("BillID")).AsInteger());
    CurrentBillType = int(QueryDataSet.FieldByName(QStringLiteral("BillType")).AsInteger());
    // The list carries only its own columns; the order's header is read by itself.
    LoadBillMasterRecord_QX(*CurrentMaster, CurrentBillID);
    LoadBillGridRows_QX(RepairGrid, CurrentBillID, CurrentBillType, 2);
    LoadBillGridRows_QX(PartGrid, CurrentBillID, CurrentBillType, 4);
    // The grid loads used the shared master dataset; the list stays on its row.
    QueryDataSet.SetRecNo(recNo);
    lblHint->setText(QStringLiteral("工单:") + CurrentMaster->Number + QStringLiteral(" 所对应的工作项目、领用配件如下："));
    ShowFeeBreakdown();
}

// Shows the charges of the selected order or the sums over the whole list, as the radio buttons
// say. Invoice type and number belong to one order, so they are blanked for the sums.
void TfrmQueryBill_QX::ShowFeeBreakdown()
{
    if (CurrentBillID == 0)
        return;
    if (rbThisBill->isChecked()) {
        FillFeeGrid(*CurrentMaster);
        lblInvoiceKinde->setText(CurrentMaster->InvoiceType);
        lblInvoiceNo->setText(CurrentMaster->InvoiceNo);
    } else {
        TotalsMaster->Clear();
        // The loop below runs to the end of the data set, so the current record is noted here and
        // restored afterwards.
        const int keep = QueryDataSet.RecNo();
        QStringList fields;
        // Six kinds times four payers give 24 names; with the four client-side amounts added
        // below, 28 fields are summed for each record.
        for (const char* k : querybill::kFeeKinds)
            for (const char* p : querybill::kPayers)
                fields << QStringLiteral("%1%2SumTo").arg(QLatin1String(p), QLatin1String(k));
        fields << QStringLiteral("CPayPSumTo") << QStringLiteral("ManageSumTo") << QStringLiteral("IncSumTo")
               << QStringLiteral("DeductionSumTo");
        // The running sums live as text in TotalsMaster, written with six decimals: 100.5 plus
        // 20.25 is stored as 120.750000 and parsed again for the next record. Rounding for display
        // waits until FillFeeGrid.
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next())
            for (const QString& f : fields)
                SetBillMasterField(*TotalsMaster, f,
                                   QString::number(querybill::masterNumber(*TotalsMaster, f) +
                                                   QueryDataSet.FieldByName(f).AsFloat(), 'f', 6));
        if (keep > 0)
            QueryDataSet.SetRecNo(keep);
        FillFeeGrid(*TotalsMaster);
        lblInvoiceKinde->clear();
        lblInvoiceNo->clear();
    }
    // Counts the whole list in both views, not just the selected order.
    lblBillCount->setText(QString::number(QueryDataSet.RecordCount()));
}

// Writes each amount rounded and then adds up the text read back from the cell, so the totals
// agree with the figures on screen instead of with hidden decimals.
void TfrmQueryBill_QX::FillFeeGrid(const TBillMasterRecord& m)
{
    const auto amount = [](double v) { return RoundByKindText(3, v); };
    for (int r = 1; r <= 4; ++r) {
        const QString payer = QLatin1String(querybill::kPayers[r - 1]);
        double row = 0;
        for (int c = 1; c <= 6; ++c) {
            const double v = querybill::masterNumber(m, payer + QLatin1String(querybill::kFeeKinds[c - 1]) + QStringLiteral("SumTo"));
            PayGrid->SetCells(c, r, amount(v));
            row += ParseFloat(PayGrid->Cells(c, r));
        }
        PayGrid->SetCells(7, r, amount(row));
        const double total7 = ParseFloat(PayGrid->Cells(7, r));
        if (r == 1 || r == 4) {
            // Rows 1 and 4 show the same percentage and amount: the part of the insured charges
            // that the client pays.
            PayGrid->SetCells(8, r, RoundByKindText(4, m.CPayPPer) + QStringLiteral("%"));
            PayGrid->SetCells(9, r, amount(m.CPayPSumTo));
        }
        if (r == 1) {
            PayGrid->SetCells(10, r, amount(m.ManageSumTo));
            PayGrid->SetCells(11, r, amount(m.IncSumTo));
            PayGrid->SetCells(12, r, amount(m.DeductionSumTo));
            // The client owes his own charges plus his part of the insured ones and the two fees,
            // less the deduction. With 1000 in column 7, a part of 200, fees of 50 and 30 and a
            // deduction of 80, the result is 1200.
            PayGrid->SetCells(13, r, amount(total7 + m.CPayPSumTo + m.ManageSumTo + m.IncSumTo - m.DeductionSumTo));
        } else if (r == 4) {
            // The client's part is taken off the insurer here: 800 less 200 leaves 600. What row 1
            // adds row 4 subtracts, so the part cancels out in the total row.
            PayGrid->SetCells(13, r, amount(total7 - m.CPayPSumTo));
        } else {
            PayGrid->SetCells(13, r, amount(total7));
        }
    }
    // Columns 8 to 12 have no total: 8 is a percentage, 9 shows one amount in two rows, and 10 to
    // 12 are filled for the client only.
    for (int c : {1, 2, 3, 4, 5, 6, 7, 13}) {
        double sum = 0;
        for (int r = 1; r <= 4; ++r)
            sum += ParseFloat(PayGrid->Cells(c, r));
        PayGrid->SetCells(c, 5, amount(sum));
    }
}

// Reads type and step from the row's record. Without a valid record both stay 0, which disables
// these five buttons. As a side effect QueryDataSet moves to that record.
void TfrmQueryBill_QX::UpdateOrderButtons(int row)
{
    int type = 0, step = 0;
    const int rec = ParseInt(MainGrid->LinkGrid()->GetGridCell(2, row));
    if (rec > 0 && rec <= QueryDataSet.RecordCount()) {
        QueryDataSet.SetRecNo(rec);
        type = int(QueryDataSet.FieldByName(QStringLiteral("BillType")).AsInteger());
        step = int(QueryDataSet.FieldByName(QStringLiteral("BillStep")).AsInteger());
    }
    ToolItem(QStringLiteral("tbLog"))->setEnabled(step != 0);
    // Step 3 has no additional items page here, although its other pages can be opened.
    ToolItem(QStringLiteral("tbGraph"))->setEnabled(step != 0 && step != 3);
    ToolItem(QStringLiteral("tbBillMode"))->setEnabled(step != 0 && type != 255);
    ToolItem(QStringLiteral("tbCompare"))->setEnabled(step != 0 && type != 255);
    ToolItem(QStringLiteral("tbAnalyse"))->setEnabled(step != 0);
    // The purchase summary is offered only at step 9, and only when an opener has been set; the
    // flag travels as a property to the menu handler in the constructor.
    PartGrid->setProperty("detailMenu", step == 9 && querybill::analyseOpener() != nullptr);
}

// The buttons are updated at each cell change, but the details are loaded only when the row
// changes, because loading them reads from the server. Row 0, the heading, loads nothing.
void TfrmQueryBill_QX::MainGridSelectCell(int row)
{
    UpdateOrderButtons(row);
    if (row != LastRow && row > 0) {
        // Clearing first keeps the former order's lines from standing under a row that has no
        // record of its own.
        ClearOrderDetails();
        const QString rec = MainGrid->LinkGrid()->GetGridCell(2, row);
        if (!rec.isEmpty() && ParseInt(rec) >= 0)
            LoadOrderDetails(ParseInt(rec));
    }
    LastRow = row;
}

// Reads the id from the row's record at the time of the call, so it does not depend on the details
// having been loaded.
void TfrmQueryBill_QX::OpenCurrentOrder()
{
    const int rec = ParseInt(MainGrid->LinkGrid()->GetGridCell(2, MainGrid->Row()));
    if (rec <= 0 || rec > QueryDataSet.RecordCount())
        return;
    QueryDataSet.SetRecNo(rec);
    CurrentBillID = int(QueryDataSet.FieldByName(QStringLiteral("BillID")).AsInteger());
    CurrentBillType = int(QueryDataSet.FieldByName(QStringLiteral("BillType")).AsInteger());
    // The callback runs the last query again without the filter dialog, so the list can show what
    // was changed in the order.
    OpenBillByType_QX(this, CurrentBillType, CurrentBillID, QLatin1Char('B'), QLatin1Char('E'), 0,
                      [this] { RefreshAfterChange(); });
}

// When the repeated query finds nothing or fails, the list stays empty, since QueryRepairBills has
// cleared it by then.
void TfrmQueryBill_QX::RefreshAfterChange()
{
    if (QueryRepairBills(false))
        FillOrderList();
}

// Opens the page for viewing only, whatever step the order is at: the last argument overrides the
// step rule in ShowRepairBillPage. The page gets its own copy of CurrentMaster, so selecting
// another order does not disturb it.
void TfrmQueryBill_QX::ShowPage(int pageKind)
{
    if (CurrentBillID != 0)
        ShowRepairBillPage(0, CurrentBillID, CurrentBillType, pageKind, *CurrentMaster, true);
}

void TfrmQueryBill_QX::tbLogClick()
{
    // The right is tested last, so the check does not run when no order is selected or the order
    // has no car.
    if (CurrentBillID != 0 && CurrentMaster->CarID != 0 && CheckRight(904, 1, true))
        ShowCarRepairHistory(904, CurrentMaster->CarID);
}

void TfrmQueryBill_QX::tbAnalyseClick()
{
    // The result is not needed here, as openCarRecord shows the message for a failed read itself.
    if (CurrentBillID != 0 && CurrentMaster->CarID != 0)
        querybill::openCarRecord(CurrentMaster->CarID);
}

void TfrmQueryBill_QX::mnDetailBuyClick()
{
    if (CheckRight(477, 1, true))
        OpenSellAndBuyAnalyse_QX(477, QLatin1Char('0'), QString());
}

namespace querybill {
// The list rows the user selected, or the current row.
QList<int> selectedRows(TStringExGrid* grid)
{
    // Row 0 is the heading and is left out. Without a selection the current row counts, and if
    // there is none either the list is empty and the callers' loops do nothing.
    QList<int> rows;
    for (int r = 1; r < grid->RowCount(); ++r)
        if (grid->GetRowSelected(r))
            rows << r;
    if (rows.isEmpty() && grid->Row() > 0)
        rows << grid->Row();
    return rows;
}
} // namespace querybill

// Uploads the chosen orders one by one and returns how many succeeded. Of three chosen rows, one
// already marked and one failing, the result is 1, and the message says so; it appears for 0 as
// well.
int TfrmQueryBill_QX::tbUploadWWWClick()
{
    int count = 0;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        for (int r : querybill::selectedRows(MainGrid)) {
            // Column 22 holds the upload mark, and "1" means uploaded. Such an order is skipped
            // until tbSetNoUploadClick has reset it.
            if (MainGrid->GetGridCell(22, r) == QLatin1String("1"))
                continue;
            // Id and type come from the row's link cells 5 and 6, so the loop does not have to
            // move QueryDataSet off the selected order.
            const int id = ParseInt(MainGrid->LinkGrid()->GetGridCell(5, r));
            const int type = ParseInt(MainGrid->LinkGrid()->GetGridCell(6, r));
            if (id != 0 && ycb::carrecord::UploadRepairBillToCarRecord(id, type, MainGrid->GetGridCell(1, r), true)) {
                // Marked right after its own success, so a failure further on does not lose the
                // marks already made, and a second click tries only the remaining rows.
                MainGrid->SetGridCell(22, r, QStringLiteral("1"));
                ++count;
            }
        }
        QApplication::restoreOverrideCursor();
    }
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("共有[%1]张汽修单成功上传汽车电子健康档案系统").arg(count),
                    QStringLiteral("myok"), answer);
    return count;
}

// Sets the mark back on the server and then in the list, so that the orders can be uploaded again.
// Rows not marked "1" are passed over.
void TfrmQueryBill_QX::tbSetNoUploadClick()
{
    for (int r : querybill::selectedRows(MainGrid)) {
        const int id = ParseInt(MainGrid->LinkGrid()->GetGridCell(5, r));
        if (MainGrid->GetGridCell(22, r) != QLatin1String("1") || id == 0)
            continue;
        // The id is the row's own number, never typed text.
        if (SrvPrepareSQL(QStringLiteral("UPDATE [AAAABYW] SET IsWWWUpload=0 WHERE [STBillID]= ") + QString::number(id)) >= 0)
            MainGrid->SetGridCell(22, r, QStringLiteral("0"));
    }
}

// Uploads what is still marked as not uploaded, without a list window or a message. The caller's
// data set serves only to read the bills, and what it held before is lost.
void UploadPendingRepairRecords(TClientDataSet& dataSet)
{
    dataSet.Close();
    // The condition on B.IsUpAppData drops rows without a matching bill, so despite the LEFT JOIN
    // each row returned carries a BillID.
    if (PrepareSQLInto(dataSet, QStringLiteral("Select B.BillID, B.BillType FROM AAAABYW A LEFT JOIN AAAAABG B  ON "
                                               "A.STBillID = B.BillID WHERE A.IsWWWUpload=0 And B.IsUpAppData=1")) < 0 ||
        !dataSet.Active())
        return;
    // The pairs are copied out first so that the data set can be closed before the uploads begin;
    // they then do not depend on its position or contents.
    QList<QPair<int, int>> bills;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        bills.append({int(dataSet.FieldByName(QStringLiteral("BillID")).AsInteger()),
                      int(dataSet.FieldByName(QStringLiteral("BillType")).AsInteger())});
    dataSet.Close();
    for (const auto& [id, type] : bills)
        ycb::carrecord::UploadRepairBillToCarRecord(id, type, QString(), false);
}

// Returns the window even when the filter dialog was cancelled or nothing was found; it then opens
// with an empty list.
TfrmQueryBill_QX* ShowRepairBillQuery(int rightNo, int billType)
{
    auto* w = new TfrmQueryBill_QX;
    w->RightNo = rightNo;
    w->QueryBillType = billType;
    w->SetupQueryWindow();
    w->MainGrid->LoadColCustom(QString());
    // Lets pending paint and system events run before the filter dialog opens, while user input
    // stays queued and cannot reach the half-prepared window.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (w->QueryRepairBills(true))
        w->FillOrderList();
    w->MainGrid->setFocus();
    // Needed when the query brought nothing: FillOrderList has not run then, and this call
    // disables the buttons that need an order.
    w->UpdateOrderButtons(w->MainGrid->Row());
    w->ShowForm();
    return w;
}
