/*
 * Lists repair orders in the main grid and shows the selected order's return visit in a read-only
 * pane beside it. A load combines the dialog's conditions with the status combo, sends them to
 * repair query 10190 and leaves the result in QueryDataSet. A row leads on in two ways: its link
 * grid cell holds the order's IndexID, which finds the visit, and its number in column 0 is the
 * record position in QueryDataSet, which finds the bill to open. Changing the status reloads with
 * the conditions already entered, without asking again.
 */
#include "repair/queries/uQueryBackVisit_QX.h"

#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/util/NumberUtils.h"
#include "repair/order/RepairBillOpener.h"
#include "repair/queries/RepairQueryCalls.h"
#include "repair/queries/uBackVisitEditForm_QX.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolBar>

#include <cmath>

namespace backvisitlist {

// Pads to two digits, so 3 gives "03" and 12 stays "12".
QString two(int i) { return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')); }

// Lays out one pane as a header row plus fifteen numbered lines, hence 16 rows. Column 0 carries
// the label with its number, "回访内容01" to "回访内容15", and column 1 is left for the visit's text.
void setupPane(TStringExGrid* g, const QString& label)
{
    g->SetColCount(2);
    g->SetRowCount(16);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    g->SetGridCell(1, 0, label);
    for (int r = 1; r <= 15; ++r)
        g->SetGridCell(0, r, label + two(r));
    g->SetReadOnly(true);
}

} // namespace backvisitlist

TfrmQueryBackVisit_QX::TfrmQueryBackVisit_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryBackVisit_QX"));
    // Only the list's own commands: 打开单据, 查询, 回访 and 退出.
    for (QAction* a : TBToolbar1->actions())
        if (!a->isSeparator() && a->objectName() != QLatin1String("tbQuery") && a->objectName() != QLatin1String("tbExit")
            && a != ToolItem(QStringLiteral("tbQuery")) && a != ToolItem(QStringLiteral("tbExit")))
            a->setVisible(false);
    ToolItem(QStringLiteral("tbQuery"))->setText(QStringLiteral("查询"));
    ToolItem(QStringLiteral("tbQuery"))->setShortcut(QKeySequence(QStringLiteral("Alt+Q")));
    // The base bar's own 打开 and 图形 items serve as 打开单据 and 回访.
    tbOpen = ToolItem(QStringLiteral("tbOpen"));
    tbOpen->setText(QStringLiteral("打开单据"));
    tbOpen->setShortcut(QKeySequence(QStringLiteral("Alt+O")));
    tbGraph = ToolItem(QStringLiteral("tbGraph"));
    tbGraph->setText(QStringLiteral("回访"));
    tbGraph->setShortcut(QKeySequence(QStringLiteral("Alt+P")));
    // Has to follow the hiding loop above, which spares just the query and exit items and would
    // hide these two again.
    for (QAction* a : {tbOpen, tbGraph})
        a->setVisible(true);
    connect(tbOpen, &QAction::triggered, this, &TfrmQueryBackVisit_QX::tbOpenClick);
    connect(tbGraph, &QAction::triggered, this, &TfrmQueryBackVisit_QX::tbGraphClick);
    ToolItem(QStringLiteral("tbFiltrate"))->setVisible(true);
    ToolItem(QStringLiteral("tbSetup"))->setVisible(true);

    cboVisitStatus = new QComboBox(pnlTitle);
    cboVisitStatus->setObjectName(QStringLiteral("cboVisitStatus"));
    // The index of the chosen item goes to the query as the status, so 0, 1 and 2 must keep this
    // order. Index 2, all orders, is the starting choice.
    cboVisitStatus->addItems({QStringLiteral("待回访"), QStringLiteral("已回访"), QStringLiteral("全部")});
    cboVisitStatus->setCurrentIndex(2);
    if (auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout())) {
        title->insertWidget(1, new QLabel(QStringLiteral("回访状态"), pnlTitle));
        title->insertWidget(2, cboVisitStatus);
    }
    // The activated signal comes from the user's choice alone, so setting the index in code starts
    // no query.
    connect(cboVisitStatus, &QComboBox::activated, this, &TfrmQueryBackVisit_QX::cboVisitStatusChange);

    // The selected order's visit beside the list, for reading only.
    auto* pane = new QWidget(SplitterTree);
    // The pane was created with the splitter as its parent, which is enough for a QSplitter to
    // take it in; no addWidget call is needed.
    pane->setObjectName(QStringLiteral("pnlVisit"));
    auto* grid = new QGridLayout(pane);
    ContentGrid = new TStringExGrid(pane);
    ContentGrid->setObjectName(QStringLiteral("ContentGrid"));
    FeedBackGrid = new TStringExGrid(pane);
    FeedBackGrid->setObjectName(QStringLiteral("FeedBackGrid"));
    // Takes the member pointer by reference, so the new box is stored in the form's own field
    // while the pane owns the widget.
    const auto edit = [&](QLineEdit*& e, const char* name) {
        e = new QLineEdit(pane);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
    };
    edit(edtVisitDate, "edtVisitDate");
    edit(edtVisitPerson, "edtVisitPerson");
    edit(edtMileage, "edtMileage");
    const auto memo = [&](QPlainTextEdit*& m, const char* name) {
        m = new QPlainTextEdit(pane);
        m->setObjectName(QString::fromLatin1(name));
        m->setReadOnly(true);
        m->setFixedHeight(40);
    };
    memo(MemoContent, "MemoContent");
    memo(MemoMeasure, "MemoMeasure");
    memo(MemoMemo, "MemoMemo");
    grid->addWidget(ContentGrid, 0, 0, 1, 2);
    grid->addWidget(FeedBackGrid, 0, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("回访日期"), pane), 1, 0);
    grid->addWidget(edtVisitDate, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("回访人"), pane), 1, 2);
    grid->addWidget(edtVisitPerson, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("回访里程"), pane), 2, 0);
    grid->addWidget(edtMileage, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("详细内容"), pane), 3, 0);
    grid->addWidget(MemoContent, 3, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("处理措施"), pane), 4, 0);
    grid->addWidget(MemoMeasure, 4, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("回访备注"), pane), 5, 0);
    grid->addWidget(MemoMemo, 5, 1, 1, 3);
    // The assignment takes the place of an earlier click handler. The base class's click handling
    // still runs, because MainGridClick calls it first.
    MainGrid->OnClick = [this](QObject*) { MainGridClick(); };
    MainGrid->OnDblClick = [this](QObject*) { tbOpenClick(); };
}

void TfrmQueryBackVisit_QX::SetupBackVisitList()
{
    Title = QStringLiteral("维修回访");
    setWindowTitle(Title);
    lblCaption->setText(Title);
    backvisitlist::setupPane(ContentGrid, QStringLiteral("回访内容"));
    backvisitlist::setupPane(FeedBackGrid, QStringLiteral("反馈内容"));
    ContentGrid->LoadColCustom(QString());
    FeedBackGrid->LoadColCustom(QString());
}

// Also sets the titles and both visit panes through SetupBackVisitList, so the panes have their
// rows before a visit is shown in them.
void TfrmQueryBackVisit_QX::DefineColumns()
{
    SetupBackVisitList();
    // Seven data columns plus column 0, which holds the row number that tbOpenClick reads back.
    ColumnCount = 8;
    SetColumn(1, QStringLiteral("工单号"), QStringLiteral("Number"));
    SetColumn(2, QStringLiteral("出厂日期"), QStringLiteral("OutDate"));
    SetColumn(3, QStringLiteral("计划回访日期"), QStringLiteral("PlanBackVisitDate"));
    SetColumn(4, QStringLiteral("业务类别"), QStringLiteral("ServiceType"));
    SetColumn(5, QStringLiteral("进厂里程"), QStringLiteral("InMileage"), dpQuantity);
    SetColumn(6, QStringLiteral("厂牌"), QStringLiteral("FactoryName"));
    SetColumn(7, QStringLiteral("车型"), QStringLiteral("CarTypeName"));
    LinkColumnCount = 2;
    LinkFields[0].clear();
    // ShowRowVisit and tbGraphClick read the order's id from link column 1, so this position must
    // not move without changing both.
    LinkFields[1] = QStringLiteral("IndexID");
    MainGrid->SetReadOnly(true);
}

// Builds the whole condition list anew without the base class's version. The captions double as
// lookup keys in LoadBackVisits, so a caption changed here must be changed there too.
void TfrmQueryBackVisit_QX::ResetFilter()
{
    Conditions.ClearConditions();
    // The first entry is spelled out as std::pair so that the list's element type can be deduced;
    // the plain braces after it convert to that type.
    for (const auto& [kind, caption] :
         {std::pair{"BDT", "出厂开始日期"}, {"EDT", "出厂结束日期"}, {"BDT", "回访开始日期"}, {"EDT", "回访结束日期"},
          {"BDT", "计划回访开始日期"}, {"EDT", "计划回访结束日期"}, {"5", "工单号"}, {"B", "客户名"}, {"Y", "车牌号"},
          {"TT", "车型"}, {"TT", "厂牌"}, {"TT", "品牌"}, {"TT", "车系"}, {"TT", "回访内容"}, {"TT", "反馈内容"}, {"E", "回访人"}})
        Conditions.AddCondition(QString::fromLatin1(kind), QString::fromUtf8(caption));
}

bool TfrmQueryBackVisit_QX::AskFilter()
{
    ResetFilter();
    if (!Conditions.Execute()) {
        // Closed: the query runs with every condition empty.
        for (int i = 0; i < Conditions.Count(); ++i)
            Conditions.SetValue(i, QString());
    }
    // RunBackVisitQuery does not look at this result, so returning false here would not stop its
    // load.
    return true;
}

bool TfrmQueryBackVisit_QX::LoadData() { return LoadBackVisits(cboVisitStatus->currentIndex()); }

bool TfrmQueryBackVisit_QX::LoadBackVisits(int status)
{
    // Date and "TT" conditions share their kind with others and can be told apart by caption only.
    // The kinds "5", "B", "Y" and "E" occur once each and are looked up by kind.
    const auto caption = [this](const char* c) { return Conditions.GetValueByCaption(QString::fromUtf8(c)); };
    // The query takes these seventeen values by position: the sixteen conditions, in a different
    // order from the dialog's, with the status in second place.
    const QVariantList values{ParseInt(Conditions.GetValueByKind(QStringLiteral("5"))),
                              status,
                              Conditions.GetValueByKind(QStringLiteral("B")),
                              Conditions.GetValueByKind(QStringLiteral("Y")),
                              caption("车型"),
                              caption("厂牌"),
                              caption("品牌"),
                              caption("车系"),
                              caption("出厂开始日期"),
                              caption("出厂结束日期"),
                              caption("回访开始日期"),
                              caption("回访结束日期"),
                              caption("回访内容"),
                              caption("反馈内容"),
                              Conditions.GetValueByKind(QStringLiteral("E")),
                              caption("计划回访开始日期"),
                              caption("计划回访结束日期")};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The old rows go before the call, so a failed or empty query does not leave the previous list
    // on screen.
    MainGrid->ClearAllRows();
    QueryDataSet.Close();
    const int code = CallRepairQuery(10190, values, QueryDataSet);
    // Each override cursor needs its own restore. It comes before the message below, so the user
    // does not answer that under a wait cursor.
    QApplication::restoreOverrideCursor();
    // Code -2 means that no order matched and is the one code reported here. Other negative codes
    // just return false, while zero and above count as loaded.
    if (code == -2) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("对不起，找不到符合条件的维修工单！"), QStringLiteral("myok"), answer,
                        QStringLiteral("info"));
        return false;
    }
    return code >= 0;
}

void TfrmQueryBackVisit_QX::AfterFillGrid()
{
    // Keeps at least 20 rows, one of them the header: 5 filled rows give 20, 30 filled rows give
    // 31.
    MainGrid->SetRowCount(qMax(20, FilledRows + 1));
    // The link grid is read at the main grid's row number, so both need the same number of rows.
    MainGrid->LinkGrid()->SetRowCount(MainGrid->RowCount());
    // Brings the visit pane in line with the row that is current after the fill.
    MainGridClick();
}

// Asks for the conditions, then loads. When the load fails the grid is not filled, so the pane is
// emptied here with row 0 and no visit of the earlier list remains.
void TfrmQueryBackVisit_QX::RunBackVisitQuery()
{
    AskFilter();
    if (LoadData())
        FillGrid();
    else
        ShowRowVisit(0);
    MainGrid->setFocus();
}

void TfrmQueryBackVisit_QX::cboVisitStatusChange()
{
    // With no open list there is nothing to reload; the next LoadData reads the new status from
    // the combo itself.
    if (!QueryDataSet.Active())
        return;
    if (LoadBackVisits(cboVisitStatus->currentIndex()))
        FillGrid();
    else
        ShowRowVisit(0);
}

// Shows the visit of the given grid row. Row 0, a row without an order id and a failed read all
// end the same way: a null dataset is passed on and the date is blank.
void TfrmQueryBackVisit_QX::ShowRowVisit(int row)
{
    const int order = row > 0 ? ParseInt(MainGrid->LinkGrid()->GetGridCell(1, row)) : 0;
    bool exists = false;
    const bool read = order > 0 && ReadBackVisitRow(order, VisitDataSet, &exists);
    ShowBackVisitRow(read ? &VisitDataSet : nullptr, ContentGrid, FeedBackGrid, edtVisitPerson, edtMileage, MemoContent, MemoMeasure, MemoMemo);
    // The date box is not among the controls handed to ShowBackVisitRow, so it is filled here. Ten
    // characters keep the date part, as "2024-03-05" from "2024-03-05 14:20:00".
    edtVisitDate->setText(read ? VisitDataSet.FieldByName(QStringLiteral("Date")).AsString().left(10) : QString());
}

void TfrmQueryBackVisit_QX::MainGridClick()
{
    TfrmBaseQueryForm::MainGridClick();
    ShowRowVisit(MainGrid->Row());
}

void TfrmQueryBackVisit_QX::tbGraphClick()
{
    const int row = MainGrid->Row();
    const int order = ParseInt(MainGrid->LinkGrid()->GetGridCell(1, row));
    // After a confirmed edit only the pane is read again. The list is not reloaded, so the row
    // stays where it is even if its visit status has changed.
    if (order > 0 && ShowBackVisitEdit_QX(order))
        ShowRowVisit(row);
}

void TfrmQueryBackVisit_QX::tbOpenClick()
{
    // The row number is the record's number in the list's dataset.
    const int record = ParseInt(MainGrid->GetGridCell(0, MainGrid->Row()));
    // Record numbers run from 1 to RecordCount; a blank filler row has none and is ignored.
    if (record <= 0 || !QueryDataSet.Active() || record > QueryDataSet.RecordCount())
        return;
    // The bill's type and id are not grid columns, so the dataset is moved to the record to read
    // them.
    QueryDataSet.SetRecNo(record);
    const int billType = QueryDataSet.FieldByName(QStringLiteral("BillType")).AsInteger();
    const int billId = QueryDataSet.FieldByName(QStringLiteral("BillID")).AsInteger();
    if (billId > 0)
        OpenBillByType_QX(this, billType, billId, QLatin1Char('B'), QLatin1Char('E'), 0, {});
}

TfrmQueryBackVisit_QX* ShowBackVisitList_QX(int rightNo)
{
    auto* form = new TfrmQueryBackVisit_QX;
    // Set before ShowQuery, which opens the window. The form is created without a parent, so no Qt
    // parent deletes it.
    form->SimpleOptions = 0;
    form->ShowQuery(rightNo);
    return form;
}
