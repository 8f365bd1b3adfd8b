/*
 * Shows consignment deliveries, returns and settlements as a tree of goods classes, one level at a
 * time. Load pulls all rows into GridTemp once and adds the goods up into their classes; ShowLevel
 * then draws the children of one class without asking the server again. The link grid holds each
 * row's ID and NodeSum, which decide whether selecting it goes down a level or opens the detail.
 * The class and row stacks remember the way down, so every reload must empty them and start at the
 * root class "00000". Mode separates goods given out on consignment, 1, from goods taken in, 2.
 */
#include "queries/statistics/uQueryInvoice.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "queries/statistics/SalesReportsCommon.h"
#include "queries/statistics/uFilterSelsConsignment.h"
#include "queries/statistics/uQueryInvoiceDetail.h"
#include "queries/stock/StockReportCommon.h"
#include "queries/stock/uSelectCheckedType.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

#include <cmath>

namespace {

constexpr int kSrvConsignmentSettleStat = 1171;
constexpr double kEps = 0.00001;

// The grid columns 5 to 15 and the value each shows, with its decimal kind.
struct StatColumn {
    const char* caption;
    int value;
    int kind; // 1 quantity, 2 price, 3 amount
};
// Entry i fills grid column i + 5, so the order here fixes the layout. The cost must stay last:
// SetMode drops it with removeLast, ShowLevel stops at index 10, and the captions of columns 5 to
// 7 are replaced by number.
const StatColumn kStatColumns[] = {
    {"发货|发货总量", cvDeliveredQty, 1},      {"发货|发货均价", cvDeliveredPrice, 2},  {"发货|发货总金额", cvDeliveredAmount, 3},
    {"退货|退货数量", cvReturnedQty, 1},       {"退货|退货金额", cvReturnedAmount, 3},  {"结算数据|结算数量", cvSettledQty, 1},
    {"结算数据|结算均价", cvSettledPrice, 2},  {"结算数据|结算金额", cvSettledAmount, 3}, {"结算数据|结余数量", cvHeldQty, 1},
    {"结算数据|未结算金额", cvUnsettledAmount, 3}, {"结算数据|成本金额", cvCost, 3},
};

} // namespace

TfrmQueryInvoice::TfrmQueryInvoice(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryInvoice"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("销售发货查询"));
    QueryOptions = 0;
    UseToolItems(*this, {{"tbDetail", "明细账", [this] { tbDetailClick(); }},
                         {"tbList", "列表", [this] { tbListClick(); }},
                         {"tbDate", "日期", [this] { tbDateClick(); }},
                         {"tbRefresh", "刷新", [this] { PostRefresh(); }},
                         {"tbExit", "退出", [this] { close(); }}});
    const auto add = [this](QWidget* w) { AddTitleWidget(*this, w); };
    const auto label = [this](const char* name, const char* text) { return AddTitleLabel(*this, name, text); };
    lblDateStart = label("lblDateStart", "起始时间");
    lblDateEnd = label("lblDateEnd", "截止时间");
    lblCName = label("lblCName", "全部客户");
    lblEName = label("lblEName", "全部职员");
    add(new QLabel(QStringLiteral("过滤："), pnlTitle));
    cbFilter = new QComboBox(pnlTitle);
    cbFilter->setObjectName(QStringLiteral("cbFilter"));
    cbFilter->addItems({QStringLiteral("全部商品"), QStringLiteral("未结算完商品"), QStringLiteral("已结算完商品")});
    add(cbFilter);
    LoadCompanySelector(QString());
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
    // Filtering redraws the current level from the rows in memory, without a new server call and
    // without leaving the class.
    connect(cbFilter, &QComboBox::activated, this, [this] { ShowLevel(CurrentClass); });
    MainGrid->OnDblClick = [this](QObject*) { tbSelectClick(); };
    OnGridKeys(*MainGrid, [this] { tbSelectClick(); }, [this] { ClassLevelUp(); });
    // A right click goes up one level, but not when it lands on the header, whose height is row 0.
    MainGrid->OnMouseDown = [this](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int, int y) {
        if (b == Qt::RightButton && y > MainGrid->GetRowHeights(0))
            ClassLevelUp();
    };
}

// Prepares the window for one mode and must run before AskAndLoad and ShowLevel, which read Mode
// and SeesCost. Any value other than 2 counts as 1. The cost column exists only in mode 1 and only
// with the cost right, so the grid has 16 columns then and 15 otherwise.
void TfrmQueryInvoice::SetMode(int mode)
{
    Mode = mode == 2 ? 2 : 1;
    SeesCost = CheckRight(529, 1, false);
    // Setting the index in code does not emit activated, so no level is drawn yet.
    cbFilter->setCurrentIndex(0);
    const QString caption = Mode == 2 ? QStringLiteral("受托代销统计") : QStringLiteral("委托代销统计");
    setWindowTitle(caption);
    lblCaption->setText(caption);
    QueryTitle = caption;
    const bool costColumn = SeesCost && Mode == 1;
    QStringList caps{QStringLiteral("序号"), QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("规格"), QStringLiteral("型号")};
    for (const StatColumn& c : kStatColumns)
        caps << QString::fromUtf8(c.caption);
    if (Mode == 2) {
        caps[5] = QStringLiteral("发货|收货总量");
        caps[6] = QStringLiteral("发货|收货均价");
        caps[7] = QStringLiteral("发货|收货总金额");
    }
    if (!costColumn)
        caps.removeLast();
    QStringList names;
    for (int i = 0; i < caps.size(); ++i)
        names << QStringLiteral("C%1").arg(i);
    MainGrid->SetupGridCols(int(caps.size()), names, caps, {}, {}, {}, {}, {});
    // The set-up leaves the fixed column's caption to the window.
    MainGrid->GridCol(0)->SetCaption(caps[0]);
    MainGrid->SetHeaderHeight(36);
    for (int i = 0; i + 5 < caps.size(); ++i) {
        TGridCol* g = MainGrid->GridCol(MainGrid->GetColByColIndex(i + 5));
        if (kStatColumns[i].kind == 3)
            g->SetControlType(ctCurrency);
        else
            g->SetDataTypePro(kStatColumns[i].kind == 1 ? dpQuantity : dpPrice);
    }
    MainGrid->SetDrawFooter(true);
    // Three link columns: 1 for the ID and 2 for NodeSum; 0 is not used here.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(3);
}

// The dialog edits copies, so cancelling it leaves the conditions and the labels as they were. The
// preset partner's name is looked up only when a partner is given; an empty partner or employee
// means all of them.
bool TfrmQueryInvoice::AskAndLoad(const QString& presetPartner, const QString& presetEmployee)
{
    QString begin = BeginDate, end = EndDate, partner = PartnerID, employee = EmployeeID, code = Code;
    const QString name = presetPartner.isEmpty() ? QString() : ycb::GetLongNameByID(QStringLiteral("AAAAABY"), presetPartner);
    if (!SelectConsignmentCondition(begin, end, partner, employee, code, Mode, presetPartner, presetEmployee, name))
        return false;
    BeginDate = begin;
    EndDate = end;
    PartnerID = partner;
    EmployeeID = employee;
    Code = code;
    lblDateStart->setText(BeginDate);
    lblDateEnd->setText(EndDate);
    lblCName->setText(PartnerID.isEmpty() ? QStringLiteral("全部客户") : ycb::GetLongNameByID(QStringLiteral("AAAAABY"), PartnerID));
    lblEName->setText(EmployeeID.isEmpty() ? QStringLiteral("全部职员") : ycb::GetLongNameByID(QStringLiteral("AAAAADG"), EmployeeID));
    return Load();
}

bool TfrmQueryInvoice::Load()
{
    TStockWaitCursor wait;
    QueryDataSet.Params.Clear();
    const int r = PullReportRows(kSrvConsignmentSettleStat,
                                 {GetUserID(), GetSelectedCompanyID(), 1, BeginDate, EndDate, PartnerID, EmployeeID, Code, Mode, 0, 0}, QueryDataSet);
    if (r < 0 || !QueryDataSet.Active()) {
        // The result -9999 also ends in false, but without this message.
        if (r != -9999) {
            QString answer;
            ShowMessageForm(windowTitle(), QStringLiteral("导入数据失败,请先添加商品！"), QStringLiteral("myok"), answer);
        }
        return false;
    }
    // Emptied only after a successful pull, so a failed refresh keeps the rows that are on screen.
    GridTemp.clear();
    QHash<QString, int> at;
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
        TConsignRow row;
        const auto text = [this](const char* f) { return QueryDataSet.FieldByName(QLatin1String(f)).AsString().trimmed(); };
        row.SelfID = text("SelfID");
        row.CodeName = text("CodeName");
        row.LongName = text("LongName");
        row.ParentID = text("ParentID");
        row.Standard = text("Standard");
        row.WareType = text("WareType");
        row.NodeSum = ParseInt(text("NodeSum"));
        row.NodeIndex = ParseInt(text("NodeIndex"));
        for (int i = 0; i < 11; ++i)
            row.Values[size_t(i)] = QueryDataSet.FieldByName(QString::fromUtf8(ConsignValueField(i))).AsFloat();
        // Maps an ID to its index in GridTemp, which lets the summing below climb from goods to
        // class without searching the list.
        at.insert(row.SelfID, int(GridTemp.size()));
        GridTemp << row;
    }
    // Every class holds the sums of the rows below it; its average prices are its amounts over
    // its quantities, not a sum of its members' averages.
    for (int i = 0; i < GridTemp.size(); ++i) {
        const TConsignRow own = GridTemp[i];
        // Only goods, with NodeSum 0, are passed upwards. A class already receives its goods
        // through the climb, so adding classes as well would count them twice.
        if (own.NodeSum != 0)
            continue;
        // Climbs through every ancestor that is in the list and stops at the first parent that is
        // not. The break ends the climb at a class that is its own parent, which would otherwise
        // loop forever.
        for (QString parent = own.ParentID; at.contains(parent); parent = GridTemp[at.value(parent)].ParentID) {
            TConsignRow& up = GridTemp[at.value(parent)];
            for (int v = 0; v < 11; ++v)
                up.Values[size_t(v)] += own.Values[size_t(v)];
            if (parent == up.ParentID)
                break;
        }
    }
    // Replaces the added-up prices of the classes. Goods with 10 pieces for 200 and 30 for 900
    // give their class 1100 / 40 = 27.5, where the sum of the averages would be 50. A quantity of
    // practically zero gives price 0.
    for (TConsignRow& r : GridTemp) {
        if (r.NodeSum == 0)
            continue;
        r.Values[cvDeliveredPrice] = std::fabs(r.Values[cvDeliveredQty]) > kEps ? r.Values[cvDeliveredAmount] / r.Values[cvDeliveredQty] : 0;
        r.Values[cvSettledPrice] = std::fabs(r.Values[cvSettledQty]) > kEps ? r.Values[cvSettledAmount] / r.Values[cvSettledQty] : 0;
    }
    return true;
}

// Draws the direct children of classId that pass the filter and makes it the current class. The
// collected pointers point into GridTemp, so that list must not change until the rows are written.
// A class that is its own parent is not listed beneath itself.
void TfrmQueryInvoice::ShowLevel(const QString& classId)
{
    TfrmBaseQueryForm::ShowQueryData();
    MainGrid->ClearAllRows();
    const bool costColumn = SeesCost && Mode == 1;
    const int item = cbFilter->currentIndex();
    TStringExGrid* link = MainGrid->LinkGrid();
    QList<const TConsignRow*> shown;
    for (const TConsignRow& r : GridTemp) {
        if (r.ParentID != classId || r.SelfID == classId)
            continue;
        // Entry 1 keeps rows that were delivered and still have a balance, entry 2 those delivered
        // with none left. Rows without any delivery appear only under entry 0. The tolerance keeps
        // floating-point remainders from counting as a balance.
        const double delivered = std::fabs(r.Values[cvDeliveredQty]), held = std::fabs(r.Values[cvHeldQty]);
        if ((item == 1 && !(delivered > kEps && held > kEps)) || (item == 2 && !(delivered > kEps && held < kEps)))
            continue;
        shown << &r;
    }
    MainGrid->SetRowCount(qMax(28, int(shown.size()) + 2));
    int n = 0;
    for (const TConsignRow* r : shown) {
        ++n;
        // The arrow marks a class that can be opened.
        MainGrid->SetGridCell(0, n, QString::number(n) + (r->NodeSum != 0 ? QStringLiteral(" ↓") : QString()));
        MainGrid->SetGridCell(1, n, r->CodeName);
        MainGrid->SetGridCell(2, n, r->LongName);
        MainGrid->SetGridCell(3, n, r->Standard);
        MainGrid->SetGridCell(4, n, r->WareType);
        for (int i = 0; i < int(std::size(kStatColumns)); ++i) {
            if (i == 10 && !costColumn)
                break;
            MainGrid->SetGridCell(i + 5, n, RoundByKindText(kStatColumns[i].kind, r->Values[size_t(kStatColumns[i].value)]));
        }
        if (link) {
            link->SetCells(1, n, r->SelfID);
            link->SetCells(2, n, QString::number(r->NodeSum));
        }
    }
    // Without the cost right, the receiving mode replaces delivered price, delivered amount and
    // unsettled amount with dots, after the values have been written and on every row below the
    // header.
    if (Mode == 2 && !SeesCost)
        for (int col : {6, 7, 14})
            for (int r = 1; r < MainGrid->RowCount(); ++r)
                MainGrid->SetGridCell(col, r, QStringLiteral("..."));
    CurrentClass = classId;
}

// Opens a class or, for a single goods, its detail. The current class and row are pushed before
// ShowLevel changes them, so that ClassLevelUp can put the cursor back.
void TfrmQueryInvoice::tbSelectClick()
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    if (!link || row < 1)
        return;
    const QString id = link->Cells(1, row).trimmed();
    if (link->Cells(2, row).trimmed() != QLatin1String("0") && !id.isEmpty()) {
        m_classStack << CurrentClass;
        m_rowStack << row;
        ShowLevel(id);
        MainGrid->SetRow(1);
        return;
    }
    tbDetailClick();
}

// Each level adds five characters to a class ID, so the parent is found by cutting five off:
// "0000100002" leads to "00001", and that to the root "00000". Going up from the root closes the
// window.
void TfrmQueryInvoice::ClassLevelUp()
{
    if (CurrentClass == QLatin1String("00000")) {
        close();
        return;
    }
    ShowLevel(CurrentClass.size() < 6 ? QStringLiteral("00000") : CurrentClass.left(CurrentClass.size() - 5));
    if (!m_rowStack.isEmpty()) {
        // Both stacks are pushed and popped together, so an entry here guarantees one for
        // removeLast. The row is restored only if the redrawn grid still reaches that far.
        const int row = m_rowStack.takeLast();
        m_classStack.removeLast();
        if (row < MainGrid->RowCount())
            MainGrid->SetRow(row);
    }
}

void TfrmQueryInvoice::tbDetailClick()
{
    const int row = MainGrid->Row();
    const TStringExGrid* link = MainGrid->LinkGrid();
    // Padding rows have no row number and open nothing.
    if (!link || row < 1 || MainGrid->GetGridCell(0, row).isEmpty())
        return;
    ShowConsignmentDetail(BeginDate, EndDate, PartnerID, EmployeeID, Code, link->Cells(1, row).trimmed(), Mode, GetSelectedCompanyID());
}

void TfrmQueryInvoice::tbListClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbList")));
    const TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    const QString id = link && row >= 1 ? link->Cells(1, row).trimmed() : QString();
    if (id.isEmpty())
        return;
    bool whole = true;
    if (!SelectCheckScope(MainGrid->GetGridCell(2, row), whole))
        return;
    // The list is built from the rows already loaded; an empty ID stands for the whole range,
    // otherwise the selected class or goods limits it.
    ShowConsignmentList(GridTemp, lblDateStart->text().trimmed(), lblDateEnd->text().trimmed(), lblCName->text().trimmed(), QString::number(Mode),
                        whole ? QString() : id);
}

void TfrmQueryInvoice::tbDateClick()
{
    if (!AskAndLoad(QString(), QString()))
        return;
    // The new rows may lack the classes passed on the way down, so the stored path is dropped and
    // the display starts at the root.
    m_classStack.clear();
    m_rowStack.clear();
    ShowLevel(QStringLiteral("00000"));
}

void TfrmQueryInvoice::RefreshMessage()
{
    if (!Load())
        return;
    m_classStack.clear();
    m_rowStack.clear();
    ShowLevel(QStringLiteral("00000"));
}

// Opens the statistics and answers whether they are shown. The conditions and the data come first
// and the window is displayed last, so a cancelled dialog or a failed load closes it before it is
// seen.
bool ShowConsignmentSettleStat(int rightNo, int mode, const QString& presetPartner, const QString& presetEmployee, const QString& focusId)
{
    QPointer<TfrmQueryInvoice> w = new TfrmQueryInvoice;
    w->RightNo = rightNo;
    w->FilterValue = focusId;
    w->FilterField = QStringLiteral("SelfID");
    w->SetMode(mode);
    // Pending events can close the window, so w is tested again before it is used.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!w || !w->AskAndLoad(presetPartner, presetEmployee)) {
        if (w)
            w->close();
        return false;
    }
    w->ShowLevel(QStringLiteral("00000"));
    w->ShowForm();
    return true;
}
