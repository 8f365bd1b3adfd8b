/*
 * Lets the user pick one order of a given type and hands its ID and type back to the caller.
 * SelectOrderBill creates the window on the stack, sets type, partner and partner kind, runs the
 * query and then reads the chosen values. Loading and filling are one step here: LoadData calls
 * LoadOrderList, which writes the visible cells and, at the same row index, the bill ID and type
 * into the link grid. The choice is read back from those two grids, so their rows have to stay
 * aligned. A chosen ID of 0 means that nothing was picked.
 */
#include "bills/source/uQueryOrderBillSelect.h"

#include "bills/source/SourceBillCalls.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/server/ClientDataSet.h"
#include "core/util/DateUtils.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

// The order is also the order of the captions in DefineColumns; ocColumns is the count, so a new
// column goes before it and needs a caption at the same place.
enum OrderCol : int { ocRowNo, ocDate, ocNumber, ocClient, ocPerson, ocToDate, ocOver, ocMemo, ocColumns };
enum OrderLink : int { olBillId, olBillType, olColumns };

// Written by LoadOrderList and compared by tbSelectClick to refuse finished orders, so both have
// to use this one constant.
const QString kDone = QStringLiteral("是");

QString orderCaption(int billType)
{
    switch (billType) {
    case 105: return QStringLiteral("进货询价单选择");
    case 106: return QStringLiteral("进货计划单选择");
    case 107: {
        const QString industry = AppInfo().IndustryCode;
        return industry == QLatin1String("YY") || industry == QLatin1String("YX") ? QStringLiteral("处方单选择")
                                                                                   : QStringLiteral("销售报价单选择");
    }
    case 111: return QStringLiteral("进货订单选择");
    case 114: return QStringLiteral("销售订单选择");
    case 220: return QStringLiteral("配送计划单选择");
    case 221: return QStringLiteral("门店请货单选择");
    default: return QStringLiteral("订单查询");
    }
}

// Only the first ten characters are read, so a time after the date is dropped before the text goes
// through the day number and back.
QString dayText(const QString& text) { return DateToText(DayNumberToDate(DateTextToDay(text.left(10), true))); }

// A missing field and a null one both give an empty text, so callers need no check of their own.
QString fieldText(TClientDataSet& ds, const char* name)
{
    TField* f = ds.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

} // namespace

TfrmQueryOrderBillSelect::TfrmQueryOrderBillSelect(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryOrderBillSelect"));
    setWindowTitle(QStringLiteral("订单查询"));
    FormStyle = fsNormal;
    QueryOptions = qoAskCondition | qoModal;
    resize(760, 480);

    lblFiltrate = new QLabel(QStringLiteral("过滤条件："), pnlTitle);
    lblFiltrate->setObjectName(QStringLiteral("lblFiltrate"));
    cbxFiltrate = new QComboBox(pnlTitle);
    cbxFiltrate->setObjectName(QStringLiteral("cbxFiltrate"));
    cbxFiltrate->addItems({QStringLiteral("未完订单"), QStringLiteral("全部订单")});
    // The filter goes inside the title row at places 2 and 3, the label first; each insert shifts
    // the later widgets to the right.
    if (auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout())) {
        title->insertWidget(2, lblFiltrate);
        title->insertWidget(3, cbxFiltrate);
    }

    tbSelect = ToolItem(QStringLiteral("tbSelect"));
    tbDate = ToolItem(QStringLiteral("tbDate"));
    tbRefresh = ToolItem(QStringLiteral("tbRefresh"));
    tbExit = ToolItem(QStringLiteral("tbExit"));
    for (QAction* a : {tbSelect, tbDate, tbRefresh, tbExit})
        a->setVisible(true);
    connect(tbSelect, &QAction::triggered, this, [this] { tbSelectClick(); });
    connect(tbDate, &QAction::triggered, this, [this] { tbDateClick(); });
    // Connected after the two entries were added: filling an empty combo box moves its index from
    // -1 to 0, which would otherwise already ask for a refresh.
    connect(cbxFiltrate, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });

    // Esc is handled before the general key handling and the key is zeroed, so it is not processed
    // further. ChosenBillID is still 0 at that point, which the caller reads as a cancel.
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Escape) {
            key = 0;
            reject();
            return;
        }
        MainGridKeyDown(key); // Enter chooses through OpenRow
    };
    MainGrid->OnSelectCell = [this](QObject*, int, int row, bool&) { UpdateSelectItem(row); };
}

TfrmQueryOrderBillSelect::~TfrmQueryOrderBillSelect() = default;

// Has to run before the query is shown, because LoadOrderList filters by the type stored here.
// Hiding the combo box leaves its index at 0, and that is what keeps types 105 and 106 on open
// orders.
void TfrmQueryOrderBillSelect::SetupOrderType(int orderBillType)
{
    OrderBillType = orderBillType;
    QueryTitle = orderCaption(orderBillType);
    // Inquiries and plans have no finished state worth showing: the list stays on open ones.
    const bool filterRow = orderBillType != 105 && orderBillType != 106;
    lblFiltrate->setVisible(filterRow);
    cbxFiltrate->setVisible(filterRow);
}

void TfrmQueryOrderBillSelect::DefineColumns()
{
    static const char16_t* captions[ocColumns] = {u"行号", u"日期", u"单据编号", u"单位名称",
                                                  u"经手人", u"交货日期", u"是否完成", u"备注"};
    for (int i = 0; i < ocColumns; ++i) {
        ClearColumnDef(i);
        Columns[size_t(i)].ColCaption = QString::fromUtf16(captions[i]);
    }
    DefColCount = ocColumns;
    LinkColCount = olColumns;
    TfrmBaseQueryForm::DefineColumns();
}

void TfrmQueryOrderBillSelect::BuildGrid()
{
    TfrmBaseQueryForm::BuildGrid();
    MainGrid->LoadColCustom(QStringLiteral("E"));
}

// Reports success even when the list is empty or the server call brought nothing; the number of
// orders is kept in m_rows.
bool TfrmQueryOrderBillSelect::LoadData()
{
    LoadOrderList();
    return true;
}

int TfrmQueryOrderBillSelect::FillGrid() { return 1; }

void TfrmQueryOrderBillSelect::OpenRow() { tbSelectClick(); }

// Both grids are emptied before the call, so a failed load shows an empty list and no rows of the
// previous filter. The closing steps run in either case.
int TfrmQueryOrderBillSelect::LoadOrderList()
{
    MainGrid->ClearAllRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    link->ClearAllRows();
    ycb::source::TOrderBillFilter f;
    f.billType = OrderBillType;
    f.companyId = GetSelectedCompanyID();
    f.openOnly = cbxFiltrate->currentIndex() == 0;
    f.clientId = ClientID.trimmed();
    f.partnerKind = PartnerKind;
    f.deliveryFrom = DeliveryFrom;
    f.deliveryTo = DeliveryTo;
    int row = 0;
    const int code = ycb::source::SrvOrderBillList(f, QueryDataSet);
    // With code -2 or a closed data set nothing is filled and row stays 0, so the list ends up
    // empty.
    if (code != -2 && QueryDataSet.Active()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        TClientDataSet& ds = QueryDataSet;
        // Row 0 holds the captions, hence one row more than there are records, and at least 28 so
        // that a short list still fills the window: 5 orders give 28 rows, 40 give 41.
        MainGrid->SetRowCount(qMax(28, ds.RecordCount() + 1));
        for (ds.First(); !ds.Eof(); ds.Next()) {
            ++row;
            // Covers a data set that yields more records than RecordCount announced.
            if (row >= MainGrid->RowCount())
                MainGrid->SetRowCount(row + 1);
            const QString toDate = fieldText(ds, "ToDate");
            // A flag counts as open when it is missing, null, blank or "0"; any other text means
            // finished.
            const auto open = [&](const char* name) {
                const QString v = fieldText(ds, name);
                return v.isEmpty() || v == QLatin1String("0");
            };
            MainGrid->SetGridCell(ocRowNo, row, QString::number(row));
            MainGrid->SetGridCell(ocDate, row, dayText(fieldText(ds, "Date")));
            MainGrid->SetGridCell(ocNumber, row, fieldText(ds, "Number"));
            MainGrid->SetGridCell(ocClient, row, fieldText(ds, "BName"));
            MainGrid->SetGridCell(ocPerson, row, fieldText(ds, "EName"));
            MainGrid->SetGridCell(ocToDate, row, toDate.isEmpty() ? QString() : dayText(toDate));
            // Either flag alone finishes the order: OrderOver "0" with UserOver "1" shows "是".
            MainGrid->SetGridCell(ocOver, row, open("OrderOver") && open("UserOver") ? QStringLiteral("否") : kDone);
            MainGrid->SetGridCell(ocMemo, row, fieldText(ds, "Memo"));
            link->SetCells(olBillId, row, fieldText(ds, "BillID"));
            link->SetCells(olBillType, row, fieldText(ds, "BillType"));
        }
        ds.Close();
        QApplication::restoreOverrideCursor();
    }
    // Counts the orders only, while the grid may hold blank rows below them.
    m_rows = row;
    MainGrid->SetRowCount(qMax(28, row + 1));
    MainGrid->SetRow(1);
    MainGrid->SetTopRow(1);
    // Called directly so that 选择 is also greyed for an empty list, whose row 1 is blank.
    UpdateSelectItem(1);
    return row;
}

void TfrmQueryOrderBillSelect::UpdateSelectItem(int row)
{
    // Listed orders have a row number and filler rows have none; that is how the two are told
    // apart.
    tbSelect->setEnabled(row > 0 && !MainGrid->GetGridCell(ocRowNo, row).isEmpty());
}

// A blank row clears the choice and a finished order shows a message; both leave the window open.
// Only an open order sets the two values and closes it.
void TfrmQueryOrderBillSelect::tbSelectClick()
{
    const int row = MainGrid->Row();
    const QString id = row > 0 ? MainGrid->LinkGrid()->Cells(olBillId, row) : QString();
    if (id.isEmpty()) {
        ChosenBillID = 0;
        ChosenBillType = 0;
        return;
    }
    if (MainGrid->GetGridCell(ocOver, row) == kDone) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("这张订单已完成不能选择！"), QStringLiteral("myok"), answer);
        return;
    }
    // Set before accept, since SelectOrderBill reads both once the window has closed. An ID text
    // that is not a number becomes 0 and so counts as no choice.
    ChosenBillID = id.toInt();
    ChosenBillType = MainGrid->LinkGrid()->Cells(olBillType, row).toInt();
    accept();
}

void TfrmQueryOrderBillSelect::tbDateClick()
{
    // The dialog works on copies, so cancelling it leaves the current delivery period as it was.
    QString from = DeliveryFrom, to = DeliveryTo;
    if (!SelectDateRange(QStringLiteral("请输入交货日期段。"), from, to, false))
        return;
    DeliveryFrom = from;
    DeliveryTo = to;
    StartDateText = from;
    EndDateText = to;
    if (!from.isEmpty() && !to.isEmpty())
        LoadOrderList();
}

bool SelectOrderBill(QChar mode, int orderBillType, const QString& clientId, int partnerKind, int& billId,
                     int& billType)
{
    Q_UNUSED(mode); // 'E' is the only use: picking for entry
    billId = 0;
    billType = 0;
    TfrmQueryOrderBillSelect dlg(QApplication::activeWindow());
    dlg.SetupOrderType(orderBillType);
    dlg.ClientID = clientId;
    dlg.PartnerKind = partnerKind;
    dlg.ShowQuery(544, QString(), QString(), QStringLiteral("00000"));
    // The chosen ID decides the outcome, not the return value of ShowQuery; it has to be read
    // while the window still exists.
    billId = dlg.ChosenBillID;
    billType = billId != 0 ? dlg.ChosenBillType : orderBillType;
    return billId != 0;
}
