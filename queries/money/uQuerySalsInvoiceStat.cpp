/*
 * Holds the invoicing statistics for sales or purchases, and the dialog that asks for customer and
 * invoice state. AskInvoiceQueryTerm asks for the dates first and then runs that dialog;
 * AskQueryCondition compares the answers with those in use. Reload decides how far a refresh goes:
 * a new customer, period, company or red filter needs the server, while a new invoice state only
 * filters the rows already loaded. Code that changes a value sent by LoadData must therefore set
 * Reload, or the old rows stay.
 */
#include "queries/money/uQuerySalsInvoiceStat.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/ModalHook.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/lookup/BaseRecord.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>

namespace invoicestat {
namespace {

constexpr int kSrvInvoiceStat = 1149, kCostRight = 529;

} // namespace
} // namespace invoicestat

// ---- 开票查询条件

TfrmFilterInvoiceQueryTerm::TfrmFilterInvoiceQueryTerm(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmFilterInvoiceQueryTerm"));
    setWindowTitle(QStringLiteral("开票查询条件"));
    auto* root = new QVBoxLayout(this);
    auto* client = new QHBoxLayout;
    client->addWidget(new QLabel(QStringLiteral("客户："), this));
    edtClient = new QLineEdit(this);
    edtClient->setObjectName(QStringLiteral("edtClient"));
    // The filter lets the dialog see Enter before the line edit handles it.
    edtClient->installEventFilter(this);
    btnClient = new QToolButton(this);
    btnClient->setText(QStringLiteral("..."));
    client->addWidget(edtClient);
    client->addWidget(btnClient);
    root->addLayout(client);
    auto* box = new QGroupBox(QStringLiteral("开票状态"), this);
    auto* radios = new QHBoxLayout(box);
    rgState = new QButtonGroup(this);
    const char* const states[] = {"所有单据", "未完单据", "已完单据"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(states[i]), box);
        // The ids 0 to 2 become the invoice state and later the index of cbInvoiceState, so both
        // lists must keep the same order: all, open, finished.
        rgState->addButton(r, i);
        radios->addWidget(r);
    }
    rgState->button(0)->setChecked(true);
    root->addWidget(box);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);
    connect(btnClient, &QToolButton::clicked, this, [this] { PickClient(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

bool TfrmFilterInvoiceQueryTerm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtClient && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            PickClient();
            focusNextChild();
            // Returning true stops the key here. Otherwise Enter could go on to the dialog and
            // press its default button. The focus moves on even when the selection was cancelled.
            return true;
        }
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

void TfrmFilterInvoiceQueryTerm::PickClient()
{
    ycb::TBaseArray picks;
    // A cancelled or empty selection keeps the customer chosen before.
    if (!SelectBasic(QLatin1Char('B'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 0, picks) || picks.isEmpty())
        return;
    // The ID is what the query uses; the name is only shown. Of several picks the first one
    // counts.
    CustomerID = picks.constFirst().SelfID;
    edtClient->setText(picks.constFirst().LongName);
}

void TfrmFilterInvoiceQueryTerm::btnOKClick()
{
    // Emptying the field is the way back to all customers, so the ID picked earlier has to go with
    // the name.
    if (IsBlank(edtClient->text()))
        CustomerID.clear();
    accept();
}

bool AskInvoiceQueryTerm(QString& customerID, QString& dateFrom, QString& dateTo, int& invoiceState)
{
    // The caller's values are written only after both dialogs are confirmed; cancelling the second
    // one also drops the dates chosen in the first.
    QString from = dateFrom, to = dateTo;
    if (!SelectDateRange(QStringLiteral("开票查询"), from, to, false))
        return false;
    TfrmFilterInvoiceQueryTerm dlg;
    if (ExecModal(dlg) != QDialog::Accepted)
        return false;
    customerID = dlg.CustomerID;
    dateFrom = from.left(10);
    dateTo = to.left(10);
    // checkedId gives -1 when no button is checked, which is raised to 0, the state for all bills.
    invoiceState = qMax(0, dlg.rgState->checkedId());
    return true;
}

// ---- 销售开票统计 / 进货开票统计

TfrmQuerySalsInvoiceStat::TfrmQuerySalsInvoiceStat(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQuerySalsInvoiceStat"));
    QueryOptions = qoAskCondition | qoCloseOnLoadFail;
    FilterDataSet = &QueryDataSet;
    lab_dw = new QLabel(QStringLiteral("单位: 所有单位"), pnlTitle);
    lblState = new QLabel(QStringLiteral("开票状态："), pnlTitle);
    cbInvoiceState = new QComboBox(pnlTitle);
    cbInvoiceState->addItems({QStringLiteral("全部单据"), QStringLiteral("未开票单据"), QStringLiteral("已开票单据")});
    lblRed = new QLabel(QStringLiteral("过滤："), pnlTitle);
    cbx_hcgl = new QComboBox(pnlTitle);
    cbx_hcgl->addItems({QStringLiteral("所有单据"), QStringLiteral("不显示红冲"), QStringLiteral("只显示红冲")});
    if (auto* row = qobject_cast<QBoxLayout*>(pnlTitle->layout()))
        for (QWidget* w : std::initializer_list<QWidget*>{lab_dw, lblState, cbInvoiceState, lblRed, cbx_hcgl})
            row->addWidget(w);
    // The same choice again does nothing; the state refilters, the red filter reloads.
    connect(cbInvoiceState, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (i == m_stateIndex)
            return;
        // FillGrid is enough here, because the state is no argument of the server call:
        // ApplyGridFilter turns it into a filter. Both members are set together, so that the next
        // comparison sees the present choice.
        m_stateIndex = InvoiceState = i;
        FillGrid();
    });
    connect(cbx_hcgl, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (i == m_redIndex)
            return;
        // LoadData sends m_redIndex to the server, so without Reload the refresh would show the
        // old rows again.
        m_redIndex = i;
        Reload = true;
        RefreshMessage();
    });
    connect(cbxCompany, qOverload<int>(&QComboBox::activated), this, [this] {
        // The company is an argument of the server call too, so the rows loaded for the former one
        // no longer apply.
        Reload = true;
        PostRefresh();
    });
    QAction* query = ToolItem(QStringLiteral("tbQuery"));
    query->setText(QStringLiteral("查询条件"));
    query->setVisible(true);
    connect(query, &QAction::triggered, this, [this] { tbQueryClick(); });
    QAction* edit = ToolItem(QStringLiteral("tbEdit"));
    edit->setText(QStringLiteral("查看凭证"));
    edit->setVisible(true);
    connect(edit, &QAction::triggered, this, [this] { OpenRowBill(); });
    for (const char* name : {"tbRefresh", "tbExit"})
        ToolItem(QLatin1String(name))->setVisible(true);
    MainGrid->OnDblClick = [this](QObject*) { OpenRowBill(); };
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // key is a reference, so the grid gets 0 back for an Enter that was handled here.
            // Other keys go on to MainGridKeyDown.
            key = 0;
            OpenRowBill();
            return;
        }
        MainGridKeyDown(key);
    };
}

void TfrmQuerySalsInvoiceStat::DefineColumns()
{
    QueryTitle = Side == 2 ? QStringLiteral("进货开票统计") : QStringLiteral("销售开票统计");
    // Option 145 chooses between ticket and invoice fields for columns 17 and 18. ApplyGridFilter
    // reads the same option, so that it filters on the field shown in column 18.
    const bool tickets = SysOption(145);
    const char* const cols[][2] = {
        {"客户编号", "CodeName"}, {"客户名称", "bLongName"}, {"单据类型", "vLongName"}, {"日期", "Date"},       {"单据编号", "NUMBER"},
        {"发票类型", "InvoiceType"}, {"发票编号", "InvoiceNo"}, {"发票金额", "InvoiceTotal"}, {"商品编号", "pCodeName"}, {"商品名称", "pLongName"},
        {"规格", "pStandard"},     {"型号", "pWareType"},    {"数量", "Quantity"},         {"参考数量", "ReferQuantity"}, {"经手人", "Handler"},
        {"总金额", "SumTo"},
    };
    int n = 1;
    // The 16 entries take the columns 1 to 16. The fixed numbers further down build on this: 13
    // and 14 are 数量 and 参考数量, 16 is 总金额, and 17 and 18 are added by hand.
    for (const auto& c : cols) {
        ClearColumnDef(n);
        Columns[size_t(n)].ColCaption = QString::fromUtf8(c[0]);
        Columns[size_t(n)].ColField = QLatin1String(c[1]);
        ++n;
    }
    ClearColumnDef(17);
    Columns[17].ColCaption = QStringLiteral("开票金额");
    Columns[17].ColField = tickets ? QStringLiteral("TicketSumTo") : QStringLiteral("InvoiceSumTo");
    ClearColumnDef(18);
    Columns[18].ColCaption = tickets ? QStringLiteral("开票差额") : QStringLiteral("未开票金额");
    Columns[18].ColField = tickets ? QStringLiteral("UnTicketSumTo") : QStringLiteral("UnInvoiceSumTo");
    // One past the last column, 18; it is a fixed number here and has to grow with the table.
    DefColCount = 19;
    for (int c : {13, 14})
        Columns[size_t(c)].ColDataType = dpQuantity;
    for (int c : {16, 17, 18})
        Columns[size_t(c)].ColControlType = ctCurrency;
    // The flag is set on 参考数量 whenever option 24 is off.
    Columns[14].ColSystem = !SysOption(24);
    LinkColCount = 4;
    for (QString& f : LinkField)
        f.clear();
    LinkField[1] = QStringLiteral("BillType");
    LinkField[2] = QStringLiteral("BillID");
    LinkField[3] = QStringLiteral("OldAbolish");
    TfrmBaseQueryForm::DefineColumns();
}

void TfrmQuerySalsInvoiceStat::setPeriodCaption()
{
    // The title is built from the caption label, so the label must already hold the window's name.
    setWindowTitle(lblCaption->text() + QStringLiteral("【日期:") + DateFrom + QStringLiteral("至") + DateTo + QStringLiteral("】"));
}

bool TfrmQuerySalsInvoiceStat::AskQueryCondition()
{
    // The dialogs work on copies, so that a cancelled question changes nothing and a confirmed one
    // can be compared with the values in use.
    QString customer = CustomerID, from = DateFrom, to = DateTo;
    int state = InvoiceState;
    if (!AskInvoiceQueryTerm(customer, from, to, state)) {
        setPeriodCaption();
        return false;
    }
    // The state is left out on purpose of this test, as it needs no server call. Going from all
    // bills to open ones for the same customer and dates leaves Reload alone, and the next refresh
    // only filters. Reload is never cleared here, so a reload still due is not lost.
    if (customer != CustomerID || from != DateFrom || to != DateTo) {
        CustomerID = customer;
        DateFrom = from;
        DateTo = to;
        Reload = true;
    }
    StartDateText = DateFrom;
    EndDateText = DateTo;
    // Without a customer there is no lookup, and the label falls back to 所有单位.
    const QString name = CustomerID.isEmpty() ? QString() : ycb::GetLongNameByID(QStringLiteral("AAAAABY"), CustomerID);
    lab_dw->setText(QStringLiteral("单位: ") + (name.isEmpty() ? QStringLiteral("所有单位") : name));
    // The state, the remembered index and the box are set to the same value. Setting the index in
    // code sends no activated signal, so this starts no fill of its own.
    InvoiceState = m_stateIndex = state;
    cbInvoiceState->setCurrentIndex(state);
    setPeriodCaption();
    return true;
}

bool TfrmQuerySalsInvoiceStat::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    // With nothing new to fetch the loaded rows are kept, and true lets RefreshMessage go on to
    // refill the grid with the present filter.
    if (!Reload)
        return true;
    QueryDataSet.Close();
    QueryDataSet.Params.Clear();
    // A year's lines are hundreds of thousands: the first screen comes first.
    const QVariantList args{GetUserID(), GetSelectedCompanyID(), 1, CustomerID, DateFrom, DateTo, m_redIndex, Side};
    // The lambda holds its own copy of the arguments, so it does not depend on this method's
    // locals. It appends firstRows to a fresh copy on each call; a list that was reused would grow
    // with repeated calls.
    PullQueryList(QStringLiteral("QueryProvider"),
                  [args](int firstRows) { return ResultCode(CallServer(invoicestat::kSrvInvoiceStat, QVariantList(args) << firstRows << 0)); });
    // Cleared only after the pull has returned: if it throws, Reload stays true and the next
    // refresh tries the server again.
    Reload = false;
    return true;
}

void TfrmQuerySalsInvoiceStat::ApplyGridFilter()
{
    const QString field = SysOption(145) ? QStringLiteral("UnTicketSumTo") : QStringLiteral("UnInvoiceSumTo");
    // State 1 keeps rows with an open amount, and "<> 0" also lets negative ones through. A row of
    // 500 with 300 invoiced leaves 200 and counts as open; with 500 invoiced it leaves 0 and
    // passes state 2.
    BaseFilter = InvoiceState == 1 ? field + QStringLiteral(" <> 0") : InvoiceState == 2 ? field + QStringLiteral(" = 0") : QString();
    TfrmBaseQueryForm::ApplyGridFilter();
}

void TfrmQuerySalsInvoiceStat::AfterFillGrid()
{
    TfrmBaseQueryForm::AfterFillGrid();
    // Only the purchase side shows amounts that fall under the cost right, so for sales the right
    // is not even checked. Without it 总金额 and the two columns after it are masked.
    if (Side != 2 || CheckRight(invoicestat::kCostRight, 1, false))
        return;
    for (int c : {16, 17, 18}) {
        const int pos = MainGrid->GetColByColIndex(c);
        if (pos >= 0)
            ycb::MaskGridColumn(*MainGrid, pos, 1);
    }
}

void TfrmQuerySalsInvoiceStat::RefreshMessage()
{
    if (LoadData())
        FillGrid();
}

void TfrmQuerySalsInvoiceStat::OpenRowBill()
{
    const int row = MainGrid->Row();
    TStringExGrid* link = MainGrid->LinkGrid();
    // A blank customer name in column 2 marks a row that stands for no bill.
    if (!link || IsBlank(MainGrid->GetGridCell(2, row)))
        return;
    // Here link column 1 is the type and 2 the ID, in the order set by DefineColumns.
    ycb::bills::OpenBillByType(this, ParseInt(link->Cells(1, row)), ParseInt(link->Cells(2, row)), QLatin1Char('I'), QLatin1Char(' '), 0, {});
}

void TfrmQuerySalsInvoiceStat::tbQueryClick()
{
    if (AskQueryCondition())
        RefreshMessage();
}

bool ShowInvoiceStat(int rightNo, int side, const QString& focusID)
{
    QPointer<TfrmQuerySalsInvoiceStat> w = new TfrmQuerySalsInvoiceStat;
    // Values other than 2 mean sales. Side must be set before ShowQuery, because the title, the
    // server call and the masking depend on it.
    w->Side = side == 2 ? 2 : 1;
    w->ShowQuery(rightNo, focusID, QString(), QStringLiteral("00000"));
    // w is null if the window was destroyed during ShowQuery; one that is still there but hidden
    // is closed and deleted.
    if (w && !w->isVisible()) {
        w->close();
        w->deleteLater();
    }
    return false;
}
