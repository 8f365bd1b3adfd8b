/*
 * Shows receivable, payable and prepaid balances of partners as levels of a class tree, with
 * columns chosen by Mode. LoadData fetches the balances of the selected company in one call.
 * Moving between levels, picking a partner or area and the balance filter then only rewrite
 * m_listFilter and refill the grid through ShowQueryData. In mode 'I' opening amounts can be typed
 * in or imported, and both ways save four accounts per partner through saveOpening. Mode must be
 * set before SetupQueryGrid, which builds columns, titles and tool states from it.
 */
#include "queries/receivables/uQueryClientReceivePay.h"

#include "bills/entry/memo/uBasicInfoMemo.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/lookup/RecordLookups.h"
#include "core/lookup/WareUtils.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "core/util/XlsxSheet.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/stock/uSelectAccountType.h"
#include "queries/receivables/ReceivableLinks.h"
#include "queries/receivables/uQueryClientReceivePayCheck.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <array>

using ycb::FindSelfIDByCode;
using ycb::StackGridPosition;
using ycb::SystemAccountID;

namespace receivepay {
namespace {

enum : int { kSrvPartnerBalances = 1110, kSrvSaveOpeningEntry = 1032, kCollateRight = 437 };
// Serves as the top ParentID of the partner tree and, in tbEditClick, as the user who may edit for
// other companies.
const char* const kRoot = "00000";

// The four partner accounts in the order of the amount columns and of the saves.
std::array<QString, 4> partnerAccounts()
{
    return {SystemAccountID(QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID")), SystemAccountID(QStringLiteral("ACCOUNT_PAYOUT_ARREAR_ID")),
            SystemAccountID(QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID")), SystemAccountID(QStringLiteral("ACCOUNT_PREPARE_PAYOUT_ID"))};
}

struct AmountCol {
    const char* caption;
    const char* field;
};

std::vector<AmountCol> amountColumns(QChar mode)
{
    // Mode 'I' must keep its four columns in the order of partnerAccounts, because tbEditClick
    // reads them by position and saves them by index. 'R' and 'P' have two columns; an unknown
    // mode gets the four cumulative ones.
    switch (mode.toLatin1()) {
    case 'I':
        return {{"期初应收应付|期初应收款", "InitReceiveSumTo"}, {"期初应收应付|期初应付款", "InitPayableSumTo"},
                {"期初预收预付|期初预收款", "InitPreReceiveSumTo"}, {"期初预收预付|期初预付款", "InitPrePayableSumTo"}};
    case 'R': return {{"累计应收款", "ReceiveSumTo"}, {"累计预收款", "PreReceiveSumTo"}};
    case 'P': return {{"累计应付款", "PayableSumTo"}, {"累计预付款", "PrePayableSumTo"}};
    default:
        return {{"应收应付|累计应收款", "ReceiveSumTo"}, {"应收应付|累计应付款", "PayableSumTo"},
                {"预收预付|累计预收款", "PreReceiveSumTo"}, {"预收预付|累计预付款", "PrePayableSumTo"}};
    }
}

QString modeCaption(QChar mode)
{
    switch (mode.toLatin1()) {
    case 'I': return QStringLiteral("期初应收应付");
    case 'R': return QStringLiteral("单位应收查询");
    case 'P': return QStringLiteral("单位应付查询");
    default: return QStringLiteral("应收应付查询");
    }
}

// The balance filter's conditions by item, cumulative and opening fields.
const char* const kBalanceItems[][3] = {
    {"全部", "", ""},
    {"应收应付<>0", " and (ReceiveSumTo<>0.0000 or payableSumTo<>0.0000)", " and (InitReceiveSumTo<>0.0000 or InitpayableSumTo<>0.0000)"},
    {"应收应付= 0", " and (ReceiveSumTo=0.0000 and payableSumTo=0.0000)", " and (InitReceiveSumTo=0.0000 and InitpayableSumTo=0.0000)"},
    {"应收款 <> 0", " and (ReceiveSumTo<>0.0000)", " and (InitReceiveSumTo<>0.0000)"},
    {"应付款 <> 0", " and (payableSumTo<>0.0000)", " and (InitpayableSumTo<>0.0000)"},
    {"预收预付<>0", " and (PreReceiveSumTo<>0.0000 or PrePayableSumTo<>0.0000)",
     " and (InitPreReceiveSumTo<>0.0000 or InitPrepayableSumTo<>0.0000)"},
    {"预收预付= 0", " and (PreReceiveSumTo=0.0000 and PrePayableSumTo=0.0000)",
     " and (InitPreReceiveSumTo=0.0000 and InitPrePayableSumTo=0.0000)"},
    {"预收款 <> 0", " and (PreReceiveSumTo<>0.0000)", " and (InitPreReceiveSumTo<>0.0000)"},
    {"预付款 <> 0", " and (PrePayableSumTo<>0.0000)", " and (InitPrePayableSumTo<>0.0000)"},
};

// The value is quoted but the field name goes in as it is, so pass a fixed name and never user
// input as the field.
QString eq(const char* field, const QString& value) { return QLatin1String(field) + QLatin1Char('=') + QuotedSql(value); }

// The partner and area part shared by the filters of a load and of the balance filter.
QString partnerAreaFilter(const QString& partner, const QString& area)
{
    // A chosen partner is matched by its own ID at whatever level it stands, narrowed by the area
    // if there is one.
    if (!partner.isEmpty())
        return eq("SelfID", partner) + (area.isEmpty() ? QString() : QStringLiteral(" AND ") + eq("AreaID", area));
    // An area alone runs across the whole tree. NodeSum=0 keeps classes out, so the list holds
    // single partners.
    if (!area.isEmpty())
        return eq("AreaID", area) + QStringLiteral(" AND NodeSum=0");
    // An empty result means no restriction, and the callers then fall back to a ParentID
    // condition.
    return QString();
}

bool isQueryOnlyClient() { return AppInfo().DeployMode == QLatin1Char('c'); }

// Saves the opening amount of one account for one partner and returns the server's code, negative
// on failure. The amount is sent in two of the positions; the argument order is the server call's
// contract.
int saveOpening(const QString& company, const QString& account, const QString& partner, double amount)
{
    const QVariantList out = CallServer(kSrvSaveOpeningEntry,
                                        {GetUserID(), company, 0, 0, account, QString(), partner, QString(), QString(), QString(),
                                         QStringLiteral("00"), amount, 0, 0, amount, QString(), QString(), QString(), QString(), QString(),
                                         0, QString(), QString(), 0.0, 0});
    return ResultCode(out);
}

} // namespace
} // namespace receivepay

using namespace receivepay;

TfrmQueryClientReceivePay::TfrmQueryClientReceivePay(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryClientReceivePay"));
    QueryOptions = 0;
    FilterDataSet = &QueryDataSet;
    // Works with FilterValue, which ShowClientReceivePay sets to its focusPartner.
    FilterField = QStringLiteral("SelfID");
    lblFilter = new QLabel(QStringLiteral("过滤"), pnlTitle);
    ComboBox1 = new QComboBox(pnlTitle);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    for (const auto& item : kBalanceItems)
        ComboBox1->addItem(QString::fromUtf8(item[0]));
    sbDataFind = new QToolButton(pnlTitle);
    sbDataFind->setObjectName(QStringLiteral("sbDataFind"));
    sbDataFind->setText(QStringLiteral("搜索"));
    if (auto* row = qobject_cast<QBoxLayout*>(pnlTitle->layout())) {
        row->addWidget(lblFilter);
        row->addWidget(ComboBox1);
        row->addWidget(sbDataFind);
    }
    connect(ComboBox1, qOverload<int>(&QComboBox::activated), this, [this] { BalanceFilterChanged(); });
    // Pressing the tool item instead of calling the handler keeps its enabled check in force for
    // this button.
    connect(sbDataFind, &QToolButton::clicked, this, [this] { ToolItem(QStringLiteral("tbClient"))->trigger(); });
    connect(cbxCompany, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });
    connect(TimerTree, &QTimer::timeout, this, [this] { TreeNodeChosen(); });
    MainGrid->OnDblClick = [this](QObject*) { RowDoubleClicked(); };

    const struct {
        const char* name;
        const char* caption;
        void (TfrmQueryClientReceivePay::*click)();
    } items[] = {
        {"tbSelect", "选择", &TfrmQueryClientReceivePay::OpenRow},       {"tbAdd", "导入", &TfrmQueryClientReceivePay::tbAddClick},
        {"tbEdit", "修改", &TfrmQueryClientReceivePay::tbEditClick},     {"tbClient", "往来单位", &TfrmQueryClientReceivePay::tbClientClick},
        {"tbBalance", "往来对账", &TfrmQueryClientReceivePay::tbBalanceClick}, {"tbCheck", "列表", &TfrmQueryClientReceivePay::tbCheckClick},
        {"tbDetail", "明细账", &TfrmQueryClientReceivePay::tbDetailClick}, {"tbMemo", "备忘录", &TfrmQueryClientReceivePay::tbMemoClick},
    };
    for (const auto& it : items) {
        QAction* a = ToolItem(QLatin1String(it.name));
        a->setText(QString::fromUtf8(it.caption));
        a->setVisible(true);
        // The member pointer is copied because the lambda outlives the local table it comes from.
        auto click = it.click;
        // A disabled item does nothing, also when another step presses it.
        connect(a, &QAction::triggered, this, [this, a, click] {
            if (a->isEnabled())
                (this->*click)();
        });
    }
    ToolItem(QStringLiteral("tbRefresh"))->setVisible(true);
    ToolItem(QStringLiteral("tbExit"))->setVisible(true);
    LoadCompanySelector(QString());
}

// Reads the partner ID that FillPartnerRows put in link column 0. Without a link grid the result
// is empty, which callers treat as no partner.
QString TfrmQueryClientReceivePay::RowSelfID(int row) const
{
    TStringExGrid* link = MainGrid->LinkGrid();
    return link ? link->Cells(0, row) : QString();
}

// Link column 1 holds NodeSum, so a value above 0 means a class with entries below it. A blank row
// counts as no class, so test for blank rows separately.
bool TfrmQueryClientReceivePay::RowIsClass(int row) const
{
    TStringExGrid* link = MainGrid->LinkGrid();
    return link && ParseInt(link->Cells(1, row)) > 0;
}

void TfrmQueryClientReceivePay::SetupQueryGrid()
{
    const auto amounts = amountColumns(Mode);
    // Seven fixed columns, 0 to 6, come before the amounts. The amounts therefore start at 7, a
    // number that ShowQueryData and tbEditClick also rely on.
    QStringList names, captions{QStringLiteral("行号"), QStringLiteral("单位编号"), QStringLiteral("单位全名"), QStringLiteral("电话"),
                                QStringLiteral("移动电话"), QStringLiteral("地址"), QStringLiteral("银行账号")};
    for (const AmountCol& a : amounts)
        captions << QString::fromUtf8(a.caption);
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("Col%1").arg(i);
    MainGrid->SetupGridCols(int(captions.size()), names, captions, {}, {}, {}, {}, {});
    for (int i = 7; i < captions.size(); ++i) {
        TGridCol* c = MainGrid->GridCol(i);
        c->SetDataTypePro(dpCurrency);
        c->SetControlType(ctCurrency);
        c->ColSumFooter = true;
    }
    // Two link columns are needed, for the partner ID and for NodeSum.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        if (link->ColCount() < 2)
            link->SetColCount(2);
    QueryTitle = modeCaption(Mode);
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);

    QAction* edit = ToolItem(QStringLiteral("tbEdit"));
    QAction* add = ToolItem(QStringLiteral("tbAdd"));
    const bool opening = Mode == QLatin1Char('I');
    edit->setVisible(opening);
    // Editing shows in opening mode and is enabled only while the opening is still pending. The
    // import item copies both states below.
    edit->setEnabled(opening && IsOpeningPending());
    ToolItem(QStringLiteral("tbSelect"))->setVisible(true);
    ToolItem(QStringLiteral("tbClient"))->setVisible(true);
    ToolItem(QStringLiteral("tbCheck"))->setVisible(!opening);
    ToolItem(QStringLiteral("tbDetail"))->setVisible(!opening);
    add->setVisible(edit->isVisible());
    add->setEnabled(edit->isEnabled());
    // Comes last so that it overrides the states set above: this deploy mode gets no import, edit
    // or delete.
    if (isQueryOnlyClient())
        for (const char* name : {"tbAdd", "tbEdit", "tbDel"})
            ToolItem(QLatin1String(name))->setEnabled(false);
}

// Setting the index from code does not emit activated, so the reset does not run
// BalanceFilterChanged.
void TfrmQueryClientReceivePay::resetBalanceFilter() { ComboBox1->setCurrentIndex(0); }

// Prepares the list for the top level, or for the chosen partner or area. It changes just the
// filter text; rows appear when ShowQueryData is called.
void TfrmQueryClientReceivePay::FilterTop()
{
    resetBalanceFilter();
    const QString pa = partnerAreaFilter(PartnerFilter, AreaFilter);
    m_listFilter = pa.isEmpty() ? eq("ParentID", QLatin1String(kRoot)) : pa;
}

// Lists the direct children of one class and keeps the partner and area choice in force. With an
// area and no partner, subclasses are left out as well.
void TfrmQueryClientReceivePay::FilterChildren(const QString& parent)
{
    resetBalanceFilter();
    m_listFilter = eq("ParentID", parent);
    if (!PartnerFilter.isEmpty())
        m_listFilter += QStringLiteral(" AND ") + eq("SelfID", PartnerFilter);
    if (!AreaFilter.isEmpty())
        m_listFilter += QStringLiteral(" AND ") + eq("AreaID", AreaFilter);
    if (PartnerFilter.isEmpty() && !AreaFilter.isEmpty())
        m_listFilter += QStringLiteral(" AND NodeSum=0");
}

// For a node picked in the tree. Unlike FilterChildren it ignores PartnerFilter and keeps
// subclasses in the list.
void TfrmQueryClientReceivePay::FilterTreeNode(const QString& node)
{
    resetBalanceFilter();
    m_listFilter = eq("ParentID", node);
    if (!AreaFilter.isEmpty())
        m_listFilter += QStringLiteral(" AND ") + eq("AreaID", AreaFilter);
}

void TfrmQueryClientReceivePay::applyBalanceCondition()
{
    QString base = partnerAreaFilter(PartnerFilter, AreaFilter);
    if (base.isEmpty()) {
        // The level on screen is found from its first row: an ID is its parent's ID plus five
        // characters. "0000100002" gives parent "00001"; an ID of five characters or fewer gives
        // the root.
        const QString first = RowSelfID(1);
        base = eq("ParentID", first.size() <= 5 ? QLatin1String(kRoot) : first.left(first.size() - 5));
    }
    const int i = qBound(0, ComboBox1->currentIndex(), int(std::size(kBalanceItems)) - 1);
    // The conditions start with " and", so they can be appended directly; base is never empty
    // here. Column 2 of the table holds the opening fields, column 1 the cumulative ones.
    m_listFilter = base + QString::fromUtf8(kBalanceItems[i][Mode == QLatin1Char('I') ? 2 : 1]);
}

void TfrmQueryClientReceivePay::BalanceFilterChanged()
{
    applyBalanceCondition();
    ShowQueryData();
    MainGrid->SetRow(1);
}

bool TfrmQueryClientReceivePay::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    try {
        resetBalanceFilter();
        const QString company = GetSelectedCompanyID();
        const int r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(kSrvPartnerBalances, {GetUserID(), company, 0}));
        });
        // Only a negative code counts as failure. The caller gets false without a message, and the
        // rows on screen are not refilled.
        if (r < 0)
            return false;
        // A reload goes back to the top level and drops the balance condition. PartnerFilter and
        // AreaFilter stay, and FilterTop applies them again.
        Level = 1;
        FilterTop();
        ShowQueryData();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TfrmQueryClientReceivePay::ShowQueryData()
{
    std::vector<const char*> amounts;
    for (const AmountCol& a : amountColumns(Mode))
        amounts.push_back(a.field);
    // The six text fields fill columns 1 to 6, and the amounts follow from column 7.
    return FillPartnerRows({"CodeName", "LongName", "Telephone", "MovePhone", "Address", "BankACount"}, amounts, 7);
}

// Fills the grid from the filtered data set and returns whether it listed a row. Field names and
// the first amount column are parameters, so another column layout can use the same loop. If
// adjust is given, it receives the index within amounts and the raw value, and its result is
// shown.
bool TfrmQueryClientReceivePay::FillPartnerRows(const std::vector<const char*>& texts, const std::vector<const char*>& amounts,
                                                int firstAmountCol, const std::function<double(size_t, double)>& adjust)
{
    // m_listFilter takes effect here, through BaseFilter. It must be assigned before the base
    // call, or the rows would still follow the previous filter.
    BaseFilter = m_listFilter;
    TfrmBaseQueryForm::ShowQueryData();
    TStringExGrid* g = MainGrid;
    TStringExGrid* link = g->LinkGrid();
    g->ClearAllRows();
    if (!QueryDataSet.Active())
        return false;
    // Fields are looked up once before the loop. A missing field leaves a null entry, shown as
    // blank text or as a zero amount, so a data set lacking some fields still lists.
    std::vector<TField*> textFields, amountFields;
    for (const char* t : texts)
        textFields.push_back(QueryDataSet.FindField(QLatin1String(t)));
    for (const char* a : amounts)
        amountFields.push_back(QueryDataSet.FindField(QLatin1String(a)));
    TField* self = QueryDataSet.FindField(QStringLiteral("SelfID"));
    TField* nodeSum = QueryDataSet.FindField(QStringLiteral("NodeSum"));
    g->SetRowCount(qMax(20, QueryDataSet.RecordCount() + 2));
    int n = 0;
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
        ++n;
        // Makes room if the loop meets more rows than the count taken above allowed for.
        if (n >= g->RowCount())
            g->SetRowCount(n + 2);
        const bool isClass = nodeSum && nodeSum->AsFloat() > 0;
        g->SetCells(0, n, QString::number(n) + (isClass ? QStringLiteral(" ↓") : QString()));
        for (size_t i = 0; i < textFields.size(); ++i)
            g->SetCells(int(i) + 1, n, textFields[i] ? textFields[i]->AsString() : QString());
        for (size_t i = 0; i < amountFields.size(); ++i) {
            const double v = amountFields[i] ? amountFields[i]->AsFloat() : 0.0;
            g->SetCells(firstAmountCol + int(i), n, RoundByKindText(3, adjust ? adjust(i, v) : v));
        }
        // These two values are what RowSelfID and RowIsClass read; navigation, editing and the
        // ledger depend on them.
        if (link) {
            link->SetCells(0, n, self ? self->AsString() : QString());
            link->SetCells(1, n, nodeSum ? nodeSum->AsString() : QString());
        }
    }
    // Trims to the rows used, with a minimum: 5 rows give a grid of 20, and 30 rows give 32.
    g->SetRowCount(qMax(19, n + 1) + 1);
    g->InvalidateTotals();
    return n > 0;
}

// Moves the tree highlight without loading that node. TimerTree is stopped because its timeout
// runs TreeNodeChosen, which would filter again and push another grid position. TreeReady gets its
// former value back rather than true, so a tree still being set up stays not ready.
void TfrmQueryClientReceivePay::selectTreeNodeQuietly(const QString& id)
{
    const bool ready = TreeReady;
    TreeReady = false;
    if (QTreeWidgetItem* node = FindTreeNode(id, QStringLiteral("SelfID")))
        TreeView->setCurrentItem(node);
    TimerTree->stop();
    TreeReady = ready;
}

// Goes one level down on a class row and opens the ledger on a single partner. A blank first cell
// means there is no data in the row.
void TfrmQueryClientReceivePay::OpenRow()
{
    const int row = MainGrid->Row();
    if (IsBlank(MainGrid->Cells(0, row)))
        return;
    if (!RowIsClass(row))
        return tbDetailClick();
    const QString id = RowSelfID(row);
    FilterChildren(id);
    // The position is pushed before the refill, which clears the rows; ClassUp takes it back.
    StackGridPosition(*MainGrid, QStringLiteral("PUSH"));
    ShowQueryData();
    MainGrid->SetRow(1);
    ++Level;
    selectTreeNodeQuietly(id);
}

void TfrmQueryClientReceivePay::RowDoubleClicked()
{
    const int row = MainGrid->Row();
    QAction* edit = ToolItem(QStringLiteral("tbEdit"));
    // In opening mode a double click on a single partner edits it. It goes through the tool item,
    // so with the item disabled nothing happens, and the ledger does not open either.
    if (Mode == QLatin1Char('I') && edit->isVisible() && !IsBlank(MainGrid->Cells(0, row)) && !RowIsClass(row)) {
        edit->trigger();
        return;
    }
    OpenRow();
}

// Goes one level up by listing the children of the grandparent of the first row, then undoes what
// OpenRow did to Level, position and tree.
void TfrmQueryClientReceivePay::ClassUp()
{
    if (Level <= 1)
        return;
    const QString first = RowSelfID(1);
    if (first.size() <= 5) {
        close();
        return;
    }
    // Dropping ten characters skips the row's own part and its parent's: "000010000200003" gives
    // "00001". An ID of exactly ten characters leads to the root.
    QString grand = first.size() == 10 ? QLatin1String(kRoot) : first.left(first.size() - 10);
    if (IsBlank(MainGrid->Cells(0, 1)))
        grand = QLatin1String(kRoot);
    FilterChildren(grand);
    ShowQueryData();
    // The position is restored after the refill, because it refers to rows of the upper level.
    StackGridPosition(*MainGrid, QStringLiteral("POP"));
    --Level;
    selectTreeNodeQuietly(grand);
}

// Runs when TimerTree fires and lists the children of the selected node. A hidden or empty tree,
// no selection or a node without an ID changes nothing.
void TfrmQueryClientReceivePay::TreeNodeChosen()
{
    QTreeWidgetItem* node = TreeView->currentItem();
    if (TreeView->isHidden() || TreeView->topLevelItemCount() == 0 || !node)
        return;
    const TTreeIDRec rec = TreeRecord(node);
    if (rec.SelfID.isEmpty())
        return;
    FilterTreeNode(rec.SelfID);
    StackGridPosition(*MainGrid, QStringLiteral("PUSH"));
    ShowQueryData();
    MainGrid->SetRow(1);
    // Level is taken from the node's depth and not counted up, since a tree click can jump several
    // levels. A node with two ancestors gives Level 3.
    int depth = 0;
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
        ++depth;
    Level = depth + 1;
}

void TfrmQueryClientReceivePay::RefreshMessage() { LoadData(); }

// Fetches the balances again after a save but puts the same m_listFilter back, so the user stays
// on the level being edited. LoadData would return to the top.
void TfrmQueryClientReceivePay::reloadAfterOpening()
{
    QueryDataSet.Close();
    QueryDataSet.Params.Clear();
    const QString keep = m_listFilter;
    const QString company = GetSelectedCompanyID();
    PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"),
                 [&] { return ResultCode(CallServer(kSrvPartnerBalances, {GetUserID(), company, 0})); });
    m_listFilter = keep;
    ShowQueryData();
    MainGrid->update();
}

void TfrmQueryClientReceivePay::tbEditClick()
{
    QString answer;
    const QString company = GetSelectedCompanyID();
    // A blank company stands for all companies, and an opening amount has to be saved for one of
    // them.
    if (company.isEmpty()) {
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("软件启动了分公司功能,期初录入应收应付,必须先选择公司！"),
                        QStringLiteral("myok"), answer);
        return;
    }
    if (GetUserID() != QLatin1String(kRoot) && company != GetCompanyID()) {
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("不可以操作其他公司资料，请选择本公司再试！"), QStringLiteral("myok"), answer);
        return;
    }
    const int row = MainGrid->Row();
    if (IsBlank(MainGrid->Cells(0, row)) || Mode != QLatin1Char('I') || RowIsClass(row))
        return;
    // Tested again on each press, since the item was enabled when the grid was set up and the
    // opening may have ended since.
    if (!IsOpeningPending()) {
        QApplication::beep();
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("已不在期初状态, 不能再修改期初!"), QStringLiteral("myok"), answer,
                        QStringLiteral("stop"));
        return;
    }
    std::array<double, 4> v{};
    // Columns 7 to 10 hold receivable, payable, pre-received and prepaid in mode 'I', the order of
    // partnerAccounts.
    for (int i = 0; i < 4; ++i)
        v[size_t(i)] = ParseFloat(MainGrid->Cells(7 + i, row));
    if (!EditOpeningBalance(QLatin1Char('B'), v[0], v[1], v[2], v[3]))
        return;
    // A partner keeps one side of each pair: what it owes net of what is owed to it.
    for (size_t pair : {size_t(0), size_t(2)}) {
        // Index 0 pairs receivable with payable, index 2 pre-received with prepaid. 500 against
        // 200 becomes 300 and 0; 200 against 500 becomes 0 and 300.
        const double d = v[pair] - v[pair + 1];
        v[pair] = d < 0 ? 0 : d;
        v[pair + 1] = d < 0 ? -d : 0;
    }
    const auto accounts = partnerAccounts();
    const QString partner = RowSelfID(row);
    // One call per account, zeros included, so a side that was netted away is sent as 0. The first
    // negative code ends the loop with a message, before the remaining accounts and the reload.
    for (size_t i = 0; i < 4; ++i) {
        const int r = saveOpening(company, accounts[i], partner, v[i]);
        if (r < 0) {
            ShowMessageForm(QStringLiteral("提示信息"),
                            r == -42 ? QStringLiteral("数据保存失败，请稍后重试！")
                                     : QStringLiteral("数据保存失败，错误代码") + QString::number(r) + QStringLiteral("！"),
                            QStringLiteral("myok"), answer);
            return;
        }
    }
    reloadAfterOpening();
}

// Imports opening amounts from a worksheet, matching columns by header text and partners by code
// or full name. Unlike tbEditClick it sends the amounts as they stand in the sheet, without
// netting the pairs.
void TfrmQueryClientReceivePay::tbAddClick()
{
    QMessageBox ask(QMessageBox::Question, QStringLiteral("提示"),
                    QStringLiteral("该操作会从Excel文件中导入数据到期初应收应付中，\r\n选择的Excel文件列头必须和当前表格中的列名相同。\r\n"
                                   "是否确定要执行该操作？"),
                    QMessageBox::Yes | QMessageBox::No, this);
    if (ExecModal(ask) != QMessageBox::Yes)
        return;
    QFileDialog files(this);
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setFileMode(QFileDialog::ExistingFile);
    files.setDefaultSuffix(QStringLiteral("xls"));
    files.setNameFilters({QStringLiteral("Microsof Excel 文件(*.xls)"), QStringLiteral("Microsof Excel 2013(*.xlsx)")});
    if (ExecModal(files) != QDialog::Accepted || files.selectedFiles().isEmpty())
        return;
    const QString file = files.selectedFiles().constFirst();
    QList<QStringList> sheet;
    QString answer;
    if (!ReadXlsxSheet(file, QStringLiteral("Sheet1"), sheet)) {
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("无法读取Excel文件的Sheet1工作表！"), QStringLiteral("myok"), answer,
                        QStringLiteral("stop"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList header = sheet.isEmpty() ? QStringList() : sheet.constFirst();
    // A header that is not found gives -1. The match is exact, so the sheet needs the plain
    // caption without the group name before the bar.
    const auto col = [&header](const char* name) { return int(header.indexOf(QString::fromUtf8(name))); };
    const int codeCol = col("单位编号"), nameCol = col("单位全名");
    // Must keep the order of partnerAccounts, because both are read with the same index below.
    const std::array<int, 4> amountCols{col("期初应收款"), col("期初应付款"), col("期初预收款"), col("期初预付款")};
    const auto accounts = partnerAccounts();
    const QString company = GetSelectedCompanyID();
    // Starting at 0 makes a sheet without usable rows end as a success. A negative value stops the
    // loop after that row.
    int last = 0;
    QString failedCode, failedName;
    for (int r = 1; r < sheet.size() && last >= 0; ++r) {
        const QStringList& cells = sheet[r];
        // Gives empty text for a missing column and also for a row shorter than the header.
        const auto cell = [&cells](int c) { return c >= 0 ? cells.value(c).trimmed() : QString(); };
        const QString code = cell(codeCol), name = cell(nameCol);
        // By code, else by full name; a row naming no partner is skipped.
        QString partner;
        if (!FindSelfIDByCode(QStringLiteral("AAAAABY"), code, QLatin1Char('1'), partner))
            partner = name.isEmpty() ? QString() : ycb::GetIDByLongName(QStringLiteral("AAAAABY"), name);
        if (partner.isEmpty())
            continue;
        for (size_t i = 0; i < 4; ++i) {
            // A missing amount column is saved as 0, so it sets the opening to zero instead of
            // leaving it alone.
            const int res = saveOpening(company, accounts[i], partner, amountCols[i] >= 0 ? ParseFloat(cell(amountCols[i])) : 0.0);
            // Only the last of the four saves decides, as it always has.
            if (i == 3)
                last = res;
        }
        // Remembered after each saved row. Since a failure ends the loop, these hold the failing
        // row when the message is built.
        failedCode = code;
        failedName = name;
    }
    // Override cursors stack, so this one call undoes the one set before the loop. It comes before
    // the messages so they do not appear under a wait cursor.
    QApplication::restoreOverrideCursor();
    if (last >= 0) {
        PostRefresh();
        return;
    }
    const QString who = QStringLiteral("往来单位[") + failedCode + QLatin1Char('|') + failedName + QLatin1Char(']');
    if (last == -200)
        ShowMessageForm(QStringLiteral("错误"), who + QStringLiteral("已分类,不能导入期初！"), QStringLiteral("myok"), answer,
                        QStringLiteral("stop"));
    else if (last == -42)
        ShowMessageForm(QStringLiteral("提示信息"), who + QStringLiteral("数据保存失败，请稍后重试！"), QStringLiteral("myok"), answer);
    else
        ShowMessageForm(QStringLiteral("提示信息"), who + QStringLiteral("数据保存失败，错误代码") + QString::number(last) + QStringLiteral("！"),
                        QStringLiteral("myok"), answer);
}

// There is no class test here, so the tool item also opens the ledger for a class row.
void TfrmQueryClientReceivePay::tbDetailClick()
{
    const int row = MainGrid->Row();
    const QString id = RowSelfID(row);
    if (!IsBlank(id))
        OpenPartnerLedger(RightNo, id, MainGrid->Cells(2, row), GetSelectedCompanyID());
}

void TfrmQueryClientReceivePay::tbBalanceClick()
{
    const int row = MainGrid->Row();
    if (IsBlank(MainGrid->Cells(0, row)))
        return;
    // A reconciliation needs a single partner, so a class row is refused with a message.
    if (RowIsClass(row)) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("往来对账必须选择一个单位, 现在选择的是某一类单位!"), QStringLiteral("myok"), answer,
                        QStringLiteral("stop"));
        return;
    }
    // The target is a link that may be unset; the press then does nothing.
    if (ReceivableLinks().ShowComeAndGoClientCollate)
        ReceivableLinks().ShowComeAndGoClientCollate(kCollateRight, RowSelfID(row), GetSelectedCompanyID(), QString());
}

void TfrmQueryClientReceivePay::tbCheckClick()
{
    const int row = MainGrid->Row();
    if (IsBlank(MainGrid->Cells(0, row)))
        return;
    const int choice = SelectQueryOptionByKind(5, MainGrid->Cells(2, row));
    // Choice 1 lists from the root and choice 2 from the current row. Other results end the
    // request.
    if (choice != 1 && choice != 2)
        return;
    ShowClientReceivePayCheck(RightNo, choice == 1 ? QLatin1String(kRoot) : RowSelfID(row), QueryDataSet, GetSelectedCompanyID());
}

void TfrmQueryClientReceivePay::tbMemoClick()
{
    const QString id = RowSelfID(MainGrid->Row());
    if (IsBlank(id))
        return;
    TMemoReturn memo;
    SelectBasicInfoMemo(id, QString(), QString(), memo);
}

void TfrmQueryClientReceivePay::tbClientClick()
{
    QString partner, area;
    if (!AskFilterQueryDefine(partner, area))
        return;
    PartnerFilter = partner;
    AreaFilter = area;
    // Filters the balances already loaded, so no server call is made. Cancelling the dialog
    // returned earlier and kept the former filter.
    FilterTop();
    if (ShowQueryData())
        Level = 1;
}

TfrmQueryClientReceivePay* ShowClientReceivePay(int rightNo, QChar mode, const QString& focusPartner)
{
    QPointer<TfrmQueryClientReceivePay> w = new TfrmQueryClientReceivePay;
    w->RightNo = rightNo;
    w->FilterValue = focusPartner;
    // Must come before SetupQueryGrid. With the default mode still in place, the columns, title
    // and tool states would be those of another report.
    w->Mode = mode;
    w->SetupQueryGrid();
    w->MainGrid->LoadColCustom();
    QApplication::processEvents();
    // Handling events may have closed and deleted the window, so it is tested before further use.
    if (!w)
        return nullptr;
    w->LoadClassTree(QStringLiteral("00000"), QLatin1Char('B'), QString());
    // Starts the position stack before there is any row to open, so the first PUSH has something
    // to build on.
    StackGridPosition(*w->MainGrid, QStringLiteral("INIT"));
    w->LoadData();
    // Set after the tree and the first list are filled, so the tree counts as ready only when both
    // are in place.
    w->TreeReady = true;
    w->ShowForm();
    return w;
}

// ---- the opening amounts dialog

namespace receivepay {
namespace {

// Modal dialog with four amount fields. The order of edits is the order of EditOpeningBalance's
// parameters, which copies values in and out by index.
class TfrmEditOpeningBalance : public TfrmBaseForm {
public:
    explicit TfrmEditOpeningBalance(QWidget* parent = nullptr) : TfrmBaseForm(parent)
    {
        setObjectName(QStringLiteral("frmEditOpeningBalance"));
        setWindowTitle(QStringLiteral("期初应收应付录入"));
        auto* root = new QVBoxLayout(this);
        auto* form = new QFormLayout;
        const char* const labels[] = {"应收款", "应付款", "预收款", "预付款"};
        for (size_t i = 0; i < edits.size(); ++i) {
            edits[i] = new TExEdit(this);
            edits[i]->setObjectName(QStringLiteral("edtAmount%1").arg(i + 1));
            edits[i]->setMaxLength(20);
            form->addRow(QString::fromUtf8(labels[i]), edits[i]);
        }
        root->addLayout(form);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        ok = new QPushButton(QStringLiteral("确定"), this);
        cancel = new QPushButton(QStringLiteral("取消"), this);
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        root->addLayout(buttons);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        // Called last, when the fields and buttons exist.
        FormCreate();
    }
    std::array<TExEdit*, 4> edits{};
    QPushButton* ok;
    QPushButton* cancel;
};

} // namespace
} // namespace receivepay

// The four references are input and output: they fill the fields and get new values only when the
// dialog is accepted. Cancelling returns false and leaves them untouched. No netting is done here;
// tbEditClick does it afterwards.
bool EditOpeningBalance(QChar kind, double& receivable, double& payable, double& preReceived, double& prePaid)
{
    Q_UNUSED(kind);
    TfrmEditOpeningBalance dlg;
    std::array<double*, 4> values{&receivable, &payable, &preReceived, &prePaid};
    for (size_t i = 0; i < 4; ++i)
        dlg.edits[i]->setText(RoundByKindText(3, *values[i]));
    if (ExecModal(dlg) != QDialog::Accepted)
        return false;
    // Values are read back from the text, so an amount the user did not change also returns
    // rounded as it was shown.
    for (size_t i = 0; i < 4; ++i)
        *values[i] = ParseFloat(dlg.edits[i]->text());
    return true;
}
