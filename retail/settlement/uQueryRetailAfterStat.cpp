// The retail statistics: the server sums the completed till bills of the period; the window
// shows them by goods (opening and leaving goods classes), department or day, or before the
// settlement with the stock and shortage of each goods, and filters by shortage and quantity.
#include "retail/settlement/uQueryRetailAfterStat.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/WorkLog.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"

#include <QtCore/QPointer>
#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QTreeWidget>

namespace retailstat {

// The part of a caption before "|" is shared by a run of neighbouring columns; DefineColumns swaps
// that part for kind 'Y'.
struct StatColumn {
    const char* caption;
    const char* field;
    TDataTypePro type;
};
const StatColumn kGoods[] = {{"商品编号", "CodeName", dpString},      {"商品名称", "WareName", dpString},
                             {"商品规格", "standard", dpString},      {"商品型号", "WareType", dpString},
                             {"商品产地", "ProducingArea", dpString}, {"商品单位", "UnitName", dpString}};
// Added for the kinds 'P', 'D', 'S' and 'Y' alike. ApplyGridFilter names SellQuantity and
// ReturnQuantity in its filter text, so a renamed field must change there too.
const StatColumn kSales[] = {{"销售数据|销售数量", "SellQuantity", dpQuantity}, {"销售数据|销售金额", "SellSumTo", dpCurrency},
                             {"销售数据|退货数量", "ReturnQuantity", dpQuantity}, {"销售数据|退货金额", "ReturnSumTo", dpCurrency}};
// Includes the heading row: 28 leaves 27 rows below it.
constexpr int kStatMinRows = 28;
const QColor kShortColour(255, 192, 192);
// Companion columns: record number, SelfID, children.
enum : int { kLinkRecNo = 0, kLinkSelf = 1, kLinkNodes = 2 };

// 'P' has no case of its own and takes the default, like an unknown letter.
QString captionOf(QChar kind)
{
    switch (kind.unicode()) {
    case 'D': return QStringLiteral("零售部门统计");
    case 'S': return QStringLiteral("零售时段统计");
    case 'Y': return QStringLiteral("预结存统计");
    default: return QStringLiteral("零售商品统计");
    }
}

} // namespace retailstat

using namespace retailstat;

// Kind still has its default here, since ShowRetailStat sets it after construction. The controls
// are therefore built for whichever kind follows, DefineColumns hides those a kind does not use,
// and the lambdas read Kind when they run.
TfrmQueryRetailAfterStat::TfrmQueryRetailAfterStat(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    // FormatCell is not an override, so it is reached through this hook.
    OnFormatCell = [this](int col, int row, bool& handled, const QString& text, double rate, const QString& unitName) {
        FormatCell(col, row, handled, text, rate, unitName);
    };
    setObjectName(QStringLiteral("frmQueryRetailAfterStat"));
    // Closing the window also deletes it, which is why ShowRetailStat holds it in a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    QueryOptions = 0;
    cbxScarcity = new QComboBox(pnlTitle);
    cbxScarcity->setObjectName(QStringLiteral("cbxScarcity"));
    cbxScarcity->addItems({QStringLiteral("全部"), QStringLiteral("缺货商品")});
    cbxQuantity = new QComboBox(pnlTitle);
    cbxQuantity->setObjectName(QStringLiteral("cbxQuantity"));
    cbxQuantity->addItems({QStringLiteral("全部显示"), QStringLiteral("数量为0"), QStringLiteral("数量不为0")});
    lblShort = new QLabel(QStringLiteral("库存不足"), pnlTitle);
    lblAll = new QLabel(QStringLiteral("全部商品"), pnlTitle);
    if (QLayout* l = pnlTitle->layout()) {
        l->addWidget(new QLabel(QStringLiteral("过滤条件："), pnlTitle));
        l->addWidget(cbxScarcity);
        l->addWidget(new QLabel(QStringLiteral("数量过滤"), pnlTitle));
        l->addWidget(cbxQuantity);
        l->addWidget(lblShort);
        l->addWidget(lblAll);
    }
    // Connected after the items were added: the first item moves the index from -1 to 0, which
    // would otherwise fill the grid during construction. A new choice refills the grid from the
    // loaded data without a server call.
    for (QComboBox* c : {cbxScarcity, cbxQuantity})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { FillGrid(); });
    // The legend: its swatch colours the short rows, and a click on it filters.
    lblShort->setObjectName(QStringLiteral("lblShort"));
    lblShort->setStyleSheet(QStringLiteral("background-color: %1").arg(kShortColour.name()));
    lblAll->setObjectName(QStringLiteral("lblAll"));
    // QLabel has no click signal, so eventFilter catches the mouse release instead.
    for (QLabel* l : {lblShort, lblAll})
        l->installEventFilter(this);
    MainGrid->OnDrawCell = [this](QObject*, QPainter& p, int col, int row, const QRect& rect, TGridDrawState) {
        if (Kind != QLatin1Char('Y') || row < 1 || !IsShortRow(row))
            return;
        // The fill covers the whole cell, so the text has to be drawn after it, 2 pixels in from
        // the sides.
        p.fillRect(rect, kShortColour);
        p.setPen(MainGrid->palette().text().color());
        p.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | (col == 0 ? Qt::AlignLeft : Qt::AlignRight), MainGrid->Cells(col, row));
    };
    auto item = [this](const char* name, void (TfrmQueryRetailAfterStat::*slot)()) {
        QAction* a = ToolItem(QLatin1String(name));
        // Drops what already connects this action to the window, so that a click runs the slot
        // below and not an earlier handler as well.
        disconnect(a, &QAction::triggered, this, nullptr);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    tbDetail = item("tbDetail", &TfrmQueryRetailAfterStat::tbDetailClick);
    tbList = item("tbList", &TfrmQueryRetailAfterStat::tbListClick);
    tbDate = item("tbDate", &TfrmQueryRetailAfterStat::tbDateClick);
}

// Lays out the grid for Kind, which must be set before. The order of the add calls fixes the
// column numbers: 'Y' gets 15 columns, 'P' 12, 'D' and 'S' 8 each.
void TfrmQueryRetailAfterStat::DefineColumns()
{
    QueryTitle = captionOf(Kind);
    setWindowTitle(QueryTitle);
    if (lblCaption)
        lblCaption->setText(QueryTitle);
    int i = 0;
    auto add = [&](const QString& caption, const char* field, TDataTypePro type) {
        Columns[size_t(i)].ColCaption = caption;
        Columns[size_t(i)].ColField = field ? QString::fromLatin1(field) : QString();
        Columns[size_t(i)].ColDataType = type;
        ++i;
    };
    add(QStringLiteral("行号"), nullptr, dpString);
    const bool goods = Kind == QLatin1Char('P') || Kind == QLatin1Char('Y');
    if (goods)
        for (const StatColumn& c : kGoods)
            add(QString::fromUtf8(c.caption), c.field, c.type);
    if (Kind == QLatin1Char('D')) {
        add(QStringLiteral("部门编号"), "CodeName", dpString);
        add(QStringLiteral("部门全名"), "BranchName", dpString);
    }
    if (Kind == QLatin1Char('S'))
        add(QStringLiteral("日期"), "Date", dpString);
    if (Kind == QLatin1Char('Y')) {
        add(QStringLiteral("仓库"), "StockName", dpString);
        for (const StatColumn& c : kSales)
            add(QString::fromUtf8(c.caption).replace(QStringLiteral("销售数据"), QStringLiteral("商品数据")), c.field, c.type);
        add(QStringLiteral("商品数据|当前库存"), "StockQuantity", dpQuantity);
        add(QStringLiteral("商品数据|库存总额"), "StockSumTo", dpCurrency);
        // Taken before the add, so it is the index of the shortage column itself: 1 row number, 6
        // goods, 1 warehouse, 4 sales and 2 stock columns come first, which gives 14. IsShortRow
        // looks for this index.
        m_scarcityCol = i;
        add(QStringLiteral("商品数据|缺货数量"), "Scarcity", dpQuantity);
    } else {
        for (const StatColumn& c : kSales)
            add(QString::fromUtf8(c.caption), c.field, c.type);
        add(QStringLiteral("销售数据|销售收入"), "SumTo", dpCurrency);
        if (Kind == QLatin1Char('S'))
            add(QStringLiteral("销售数据|优惠金额"), "PerferSumTo", dpCurrency);
    }
    DefColCount = i;
    // The three fields must stay in the order of the kLink constants, because RowSelfID and
    // IsClassRow read the companion grid by those positions.
    LinkColCount = 3;
    LinkField[kLinkRecNo] = QStringLiteral("RecNo");
    LinkField[kLinkSelf] = QStringLiteral("SelfID");
    LinkField[kLinkNodes] = QStringLiteral("NodeSum");
    const bool stock = Kind == QLatin1Char('Y');
    cbxScarcity->setVisible(stock);
    lblShort->setVisible(stock);
    lblAll->setVisible(stock);
    tbList->setVisible(Kind == QLatin1Char('P'));
    tbDetail->setVisible(Kind == QLatin1Char('P') || Kind == QLatin1Char('D'));
    tbDate->setVisible(!stock);
    // Called last, when the columns and companion fields are complete.
    TfrmBaseQueryForm::DefineColumns();
}

// Has the server prepare the result and pulls it into QueryDataSet. The grid is not touched;
// Reload and Open call FillGrid after a true result.
bool TfrmQueryRetailAfterStat::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    // The goods view follows the class the tree or the grid chose; the flat list has none.
    if (Kind == QLatin1Char('P')) {
        // An empty first filter is the mark of the flat list set by tbListClick. Otherwise
        // CurClassID overrides the filter, with "00000", the root, when no class is chosen yet.
        ClassMode = !FilterIDs[0].isEmpty();
        if (ClassMode)
            FilterIDs[0] = CurClassID.isEmpty() ? QStringLiteral("00000") : CurClassID;
    }
    const int r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [this] {
        try {
            // The arguments go by position: user, company, kind, the four filters, the two dates,
            // then 0.
            return ResultCode(CallServer(1323, {GetUserID(), GetCompanyID(), QString(Kind), FilterIDs[0], FilterIDs[1], FilterIDs[2],
                                                FilterIDs[3], StartDateText, EndDateText, 0}));
        } catch (const ServerCallError&) {
            // A failed call becomes a negative code, so it takes the same path as a refusal by the
            // server: a message, then false.
            return -1;
        }
    });
    if (r < 0) {
        ShowResultCodeMessage(r);
        return false;
    }
    return true;
}

void TfrmQueryRetailAfterStat::ApplyGridFilter()
{
    // Rebuilt from empty at each run, so a selector set back to its first entry leaves no old
    // condition behind.
    BaseFilter.clear();
    // Limited to 'Y', the one kind whose columns include Scarcity and that shows this selector.
    if (Kind == QLatin1Char('Y') && cbxScarcity->currentIndex() == 1)
        BaseFilter = QStringLiteral(" Scarcity > 0");
    // The quantity filter takes the place of the shortage filter; the class filter of the goods
    // view is added to it.
    if (cbxQuantity->currentIndex() == 1)
        BaseFilter = QStringLiteral("(SellQuantity = 0 And ReturnQuantity = 0)");
    else if (cbxQuantity->currentIndex() == 2)
        BaseFilter = QStringLiteral("(SellQuantity <> 0 Or ReturnQuantity <> 0)");
    TfrmBaseQueryForm::ApplyGridFilter();
}

// Blanks a shortage of 0 or less, so "-3" and "0" show nothing while "2" is left to the usual
// formatting. The limit matches the test in IsShortRow.
void TfrmQueryRetailAfterStat::FormatCell(int col, int row, bool& handled, const QString& text, double rate, const QString& unitName)
{
    if (Kind == QLatin1Char('Y') && Columns[size_t(col)].ColField == QLatin1String("Scarcity") && ParseFloat(text) <= 0) {
        MainGrid->SetGridCell(col, row, QString());
        handled = true;
        return;
    }
}

// Fits the row count to the last row with text in column 0, but not below the minimum: 5 filled
// rows give 28, 40 give 41 with the heading.
void TfrmQueryRetailAfterStat::AfterFillGrid()
{
    TfrmBaseQueryForm::AfterFillGrid();
    int filled = 0;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (!MainGrid->GetGridCell(0, r).trimmed().isEmpty())
            filled = r;
    MainGrid->SetRowCount(std::max(kStatMinRows, filled + 1));
    // The companion grid is read with the main grid's row numbers, so both need the same row
    // count.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetRowCount(MainGrid->RowCount());
}

// After a failed load the grid is not refilled.
void TfrmQueryRetailAfterStat::Reload()
{
    if (LoadData())
        FillGrid();
}

void TfrmQueryRetailAfterStat::RefreshMessage() { Reload(); }

// Empty for the heading row, for a row without a record and when there is no companion grid;
// callers take empty as "no record here".
QString TfrmQueryRetailAfterStat::RowSelfID(int row) const
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    return link && row > 0 ? link->Cells(kLinkSelf, row).trimmed() : QString();
}

// Compares ColIndex with the index noted in DefineColumns, so it does not matter at which position
// the column stands in the grid. It runs for each body cell drawn in kind 'Y', so it should stay
// cheap.
bool TfrmQueryRetailAfterStat::IsShortRow(int row) const
{
    for (int c = 0; c < MainGrid->ColCount(); ++c)
        if (MainGrid->GridCol(c)->ColIndex == m_scarcityCol)
            return ParseFloat(MainGrid->Cells(c, row)) > 0;
    return false;
}

bool TfrmQueryRetailAfterStat::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && (watched == lblShort || watched == lblAll)) {
        // Changing the index triggers FillGrid through the selector's signal; clicking the entry
        // already chosen sends no signal and refills nothing.
        cbxScarcity->setCurrentIndex(watched == lblShort ? 1 : 0);
        return true;
    }
    return TfrmBaseQueryForm::eventFilter(watched, event);
}

bool TfrmQueryRetailAfterStat::IsClassRow(int row) const
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    return link && row > 0 && ParseInt(link->Cells(kLinkNodes, row)) > 0;
}

// A goods class opens in place, while a single goods or a department opens its account book. Kinds
// 'S' and 'Y' do nothing here.
void TfrmQueryRetailAfterStat::OpenRowDetail()
{
    const int row = MainGrid->Row();
    if (Kind == QLatin1Char('P') && IsClassRow(row)) {
        openClass(RowSelfID(row));
        return;
    }
    if (Kind == QLatin1Char('P') || Kind == QLatin1Char('D'))
        tbDetailClick();
}

// Works from the first row's SelfID, as the rows listed are members of the current class. The flat
// list, with its empty filter, has no level to leave.
void TfrmQueryRetailAfterStat::ClassUp()
{
    if (Kind != QLatin1Char('P') || FilterIDs[0].isEmpty())
        return;
    const QString first = RowSelfID(1);
    MainGrid->SetRow(1);
    // Five characters or fewer is the top level, and an empty first row also ends here.
    if (first.size() <= 5) {
        QueryDataSet.Close();
        return;
    }
    // The class of the first row's class: its SelfID less one level of 5 characters twice over.
    openClass(first.size() <= 10 ? QStringLiteral("00000") : first.left(first.size() - 10));
}

void TfrmQueryRetailAfterStat::openClass(const QString& classId)
{
    // Both are needed: LoadData overwrites the filter with CurClassID when the filter is not
    // empty.
    FilterIDs[0] = classId;
    CurClassID = classId;
    Reload();
    if (QTreeWidgetItem* node = FindTreeNode(classId, SelfField)) {
        // The former value is put back rather than true, so a tree that was not ready does not
        // become so here.
        const bool ready = TreeReady;
        TreeReady = false; // selecting the node is no new choice
        TreeView->setCurrentItem(node);
        TreeReady = ready;
    }
}

// Opens the sales income account book for the current row's goods or department. Rows without a
// SelfID or with a blank code in column 1 are passed over.
void TfrmQueryRetailAfterStat::tbDetailClick()
{
    const int row = MainGrid->Row();
    const QString self = RowSelfID(row);
    if (self.isEmpty() || MainGrid->GetGridCell(1, row).trimmed().isEmpty())
        return;
    TLedgerRequest r;
    r.RightNo = RightNo;
    r.Kind = QLatin1Char('Q');
    // The company chosen in the selector, or the login company when none is chosen.
    r.CompanyID = GetSelectedCompanyID().isEmpty() ? GetCompanyID() : GetSelectedCompanyID();
    r.AccountID = ycb::SystemAccountID(QStringLiteral("ACCOUNT_SELL_INCOME_ID"));
    if (Kind == QLatin1Char('P'))
        r.GoodsID = self;
    else
        r.DepartmentID = self;
    ShowDetailAccountBook(r);
}

// Switches between class view and flat list. The button names the view the next click leads to,
// and going back starts at the root because CurClassID is reset.
void TfrmQueryRetailAfterStat::tbListClick()
{
    if (Kind != QLatin1Char('P'))
        return;
    const bool toList = !FilterIDs[0].isEmpty();
    FilterIDs[0] = toList ? QString() : QStringLiteral("00000");
    CurClassID = QStringLiteral("00000");
    tbList->setText(toList ? QStringLiteral("标准") : QStringLiteral("列表"));
    Reload();
}

void TfrmQueryRetailAfterStat::tbDateClick()
{
    // Works on copies, so a cancelled dialog leaves the period as it was.
    QString start = StartDateText, end = EndDateText;
    if (!SelectDateRange(QStringLiteral("请选择日期范围"), start, end, false))
        return;
    StartDateText = start;
    EndDateText = end;
    Reload();
}

// Kind, RightNo and the dates must be set before, as ShowRetailStat does. QueryOptions is set
// ahead of ShowQuery, and the data is loaded after the window is set up.
bool TfrmQueryRetailAfterStat::Open()
{
    if (Kind == QLatin1Char('P'))
        QueryOptions = qoClassTree | qoReloadOnClassMove;
    ShowQuery(RightNo, QString(), QString(), QStringLiteral("00000"));
    if (Kind == QLatin1Char('P'))
        LoadClassTree(QStringLiteral("00000"), QLatin1Char('P'), QStringLiteral("00000"));
    else
        TreeView->hide();
    MainGrid->LoadColCustom(QString());
    // If one date is missing both are asked again, starting from the business date; a single given
    // date is not used.
    if (StartDateText.isEmpty() || EndDateText.isEmpty()) {
        QString start = GetBusinessDateText(), end = GetBusinessDateText();
        if (!SelectDateRange(QStringLiteral("请选择日期范围"), start, end, false))
            return false;
        StartDateText = start;
        EndDateText = end;
    }
    if (!LoadData())
        return false;
    FillGrid();
    return true;
}

TfrmQueryRetailAfterStat* ShowRetailStat(int rightNo, QChar kind, const QString& startDate, const QString&, const QString& endDate)
{
    QPointer<TfrmQueryRetailAfterStat> w = new TfrmQueryRetailAfterStat;
    // The match is case-sensitive, so 'd' becomes 'P' just like an unknown letter.
    w->Kind = QStringLiteral("PDSY").contains(kind) ? kind : QLatin1Char('P');
    w->RightNo = rightNo;
    w->StartDateText = startDate;
    w->EndDateText = endDate;
    if (!w->Open()) {
        if (w)
            w->close();
        // After close() the window may be gone or waiting for deletion. The QPointer is null in
        // the first case, where delete does nothing, and in the second the window is deleted at
        // once.
        delete w.data();
        return nullptr;
    }
    // Open may already have shown the window, so it is shown here only if it is still hidden.
    if (w && !w->isVisible())
        w->ShowForm();
    return w;
}
