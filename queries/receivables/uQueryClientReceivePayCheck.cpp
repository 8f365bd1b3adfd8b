/*
 * Lists partner records that a calling window has already loaded, and asks for a partner and an
 * area in a small dialog. ShowClientReceivePayCheck hands the caller's data set, class and company
 * to the window before FillClientReceivePayList walks the records into the grid. The data set is
 * shared: the fill moves its cursor and replaces its filter, and every change of the option box
 * fills again, so it has to outlive the window. Each row's SelfID goes to the link grid, from
 * where the ledger is opened. The dialog stands apart from the list and returns its ids through
 * AskFilterQueryDefine.
 */
#include "queries/receivables/uQueryClientReceivePayCheck.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"
#include "core/lookup/BaseRecord.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/receivables/ReceivableLinks.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace receivepaycheck {
namespace {

// The order is the column order: entry i is written to column i + 1, so the four amounts land in
// columns 7 to 10, which the constructor sets up as currency.
const char* const kListFields[] = {"CodeName", "LongName", "Telephone", "MovePhone", "Address", "BankACount",
                                   "ReceiveSumTo", "PayableSumTo", "PreReceiveSumTo", "PrePayableSumTo"};
// Indexed by the position of cbOption. Only the receivable and the payable are tested: a partner
// with both at 0 and 500 received in advance counts as zero here.
const char* const kListFilters[] = {"", "((ReceiveSumTo<>0) or (payableSumTo<>0))", "(ReceiveSumTo=0) and (payableSumTo=0)"};

} // namespace
} // namespace receivepaycheck

using namespace receivepaycheck;

TfrmQueryClientReceivePayCheck::TfrmQueryClientReceivePayCheck(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryClientReceivePayCheck"));
    QueryOptions = 0;
    QueryTitle = QStringLiteral("应收应付查询列表");
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    Label1 = new QLabel(QStringLiteral("过滤："), pnlTitle);
    cbOption = new QComboBox(pnlTitle);
    cbOption->setObjectName(QStringLiteral("cbOption"));
    cbOption->addItems({QStringLiteral("全部显示"), QStringLiteral("不显示为零"), QStringLiteral("只显示为零")});
    if (auto* row = qobject_cast<QBoxLayout*>(pnlTitle->layout())) {
        row->addWidget(Label1);
        row->addWidget(cbOption);
    }
    // The signal comes from a choice of the user, not from setCurrentIndex, so the opener can
    // preset the box without starting a fill while Source is still null.
    connect(cbOption, qOverload<int>(&QComboBox::activated), this, [this] { FillClientReceivePayList(); });
    const QStringList captions{QStringLiteral("行号"),     QStringLiteral("单位编号"), QStringLiteral("单位全名"), QStringLiteral("电话"),
                               QStringLiteral("移动电话"), QStringLiteral("地址"),     QStringLiteral("银行账号"), QStringLiteral("应收金额"),
                               QStringLiteral("应付金额"), QStringLiteral("预收金额"), QStringLiteral("预付金额")};
    QStringList names;
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("Col%1").arg(i);
    MainGrid->SetupGridCols(int(captions.size()), names, captions, {}, {}, {}, {}, {});
    // Columns 7 to 10 hold the amounts and are totalled in the footer; this range has to follow
    // kListFields.
    for (int i = 7; i < 11; ++i) {
        MainGrid->GridCol(i)->SetDataTypePro(dpCurrency);
        MainGrid->GridCol(i)->SetControlType(ctCurrency);
        MainGrid->GridCol(i)->ColSumFooter = true;
    }
    // The fill keeps SelfID in link column 0 and NodeSum in column 1. The link grid is only
    // widened, so more columns would stay.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        if (link->ColCount() < 2)
            link->SetColCount(2);
    QAction* detail = ToolItem(QStringLiteral("tbDetail"));
    detail->setText(QStringLiteral("明细账"));
    detail->setVisible(true);
    connect(detail, &QAction::triggered, this, [this] { tbDetailClick(); });
    ToolItem(QStringLiteral("tbExit"))->setVisible(true);
}

// Walks the whole data set once and writes the matching partners from row 1 on. The returned count
// decides in the opener whether the window is shown at all.
int TfrmQueryClientReceivePayCheck::FillClientReceivePayList()
{
    TStringExGrid* g = MainGrid;
    TStringExGrid* link = g->LinkGrid();
    g->ClearAllRows();
    if (!Source || !Source->Active())
        return 0;
    // An empty combo box selection, index -1, is taken as 0, so the filter table is never read
    // outside its three entries.
    const int option = qBound(0, cbOption->currentIndex(), 2);
    // The list's filter replaces the caller's own, which it sets again before its next fill.
    Source->SetFilter(QString::fromLatin1(kListFilters[option]));
    Source->SetFiltered(option != 0);
    // A field that is not found stays in the list as null, which keeps the positions in step with
    // the columns; its cells are left blank.
    std::vector<TField*> fields;
    for (const char* f : kListFields)
        fields.push_back(Source->FindField(QLatin1String(f)));
    TField* self = Source->FindField(QStringLiteral("SelfID"));
    TField* nodeSum = Source->FindField(QStringLiteral("NodeSum"));
    // "00000" stands for the whole tree, for which the prefix test below is skipped.
    const bool all = ClassID == QLatin1String("00000");
    int n = 0;
    g->SetRowCount(28);
    for (Source->First(); !Source->Eof(); Source->Next()) {
        const QString id = self ? self->AsString() : QString();
        // Records with a NodeSum other than 0 are classes and are left out. The rest belong to the
        // class when their id starts with its id: with ClassID "00001", "0000100002" is listed and
        // "0000200001" is not. A partner's own id as ClassID matches that partner.
        if ((nodeSum && nodeSum->AsFloat() != 0) || (!all && !id.startsWith(ClassID)))
            continue;
        ++n;
        if (n + 1 >= g->RowCount())
            g->SetRowCount(n + 2);
        g->SetCells(0, n, QString::number(n));
        for (size_t i = 0; i < fields.size(); ++i) {
            const int col = int(i) + 1;
            if (!fields[i])
                continue;
            g->SetCells(col, n, col >= 7 ? RoundByKindText(3, fields[i]->AsFloat()) : fields[i]->AsString());
        }
        // Link rows run parallel to the visible rows, so a row number found in one grid is valid
        // in the other.
        if (link) {
            link->SetCells(0, n, id);
            link->SetCells(1, n, nodeSum ? nodeSum->AsString() : QString());
        }
    }
    // Drops the spare row of the loop but keeps at least 28 rows: 40 partners end with 41 rows, 5
    // partners with 28.
    g->SetRowCount(qMax(28, n + 1));
    g->InvalidateTotals();
    return n;
}

void TfrmQueryClientReceivePayCheck::OpenRow() { tbDetailClick(); }

// A filler row has no number in column 0 and opens nothing.
void TfrmQueryClientReceivePayCheck::tbDetailClick()
{
    const int row = MainGrid->Row();
    if (!IsBlank(MainGrid->Cells(0, row)) && MainGrid->LinkGrid())
        OpenPartnerLedger(RightNo, MainGrid->LinkGrid()->Cells(0, row), MainGrid->Cells(2, row), CompanyID);
}

// The window stores the address of `source`, and it is deleted unseen when the first fill finds no
// partner.
TfrmQueryClientReceivePayCheck* ShowClientReceivePayCheck(int rightNo, const QString& classId, TClientDataSet& source,
                                                          const QString& companyId)
{
    // Pending events run below and may destroy the window; the guarded pointer then turns null
    // instead of dangling.
    QPointer<TfrmQueryClientReceivePayCheck> w = new TfrmQueryClientReceivePayCheck;
    w->RightNo = rightNo;
    w->MainGrid->LoadColCustom();
    QApplication::processEvents();
    if (!w)
        return nullptr;
    w->Source = &source;
    w->cbOption->setCurrentIndex(0);
    w->CompanyID = companyId;
    w->ClassID = classId.isEmpty() ? QStringLiteral("00000") : classId;
    if (w->FillClientReceivePayList() == 0) {
        delete w;
        return nullptr;
    }
    w->ShowForm();
    return w;
}

// ---- the partner and area filter dialog

TfrmFilterQueryDefine::TfrmFilterQueryDefine(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmFilterQueryDefine"));
    setWindowTitle(QStringLiteral("查询条件定义"));
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    edtPickEdit1 = new QLineEdit(this);
    edtPickEdit1->setObjectName(QStringLiteral("edtPickEdit1"));
    edtPickEdit2 = new QLineEdit(this);
    edtPickEdit2->setObjectName(QStringLiteral("edtPickEdit2"));
    auto* pick1 = new QPushButton(QStringLiteral("..."), this);
    auto* pick2 = new QPushButton(QStringLiteral("..."), this);
    grid->addWidget(new QLabel(QStringLiteral("单位名称："), this), 0, 0);
    grid->addWidget(edtPickEdit1, 0, 1);
    grid->addWidget(pick1, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("地区名称："), this), 1, 0);
    grid->addWidget(edtPickEdit2, 1, 1);
    grid->addWidget(pick2, 1, 2);
    root->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);
    // Enter in an edit has to reach the picker through the event filter and must not press a
    // button of the dialog.
    for (QPushButton* b : {pick1, pick2, btnOK, btnCancel})
        b->setAutoDefault(false);
    connect(pick1, &QPushButton::clicked, this, [this] { PickPartner(); });
    connect(pick2, &QPushButton::clicked, this, [this] { PickArea(); });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        OkFlag = true;
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        OkFlag = false;
        reject();
    });
    edtPickEdit1->installEventFilter(this);
    edtPickEdit2->installEventFilter(this);
    FormCreate();
}

// Enter and a double click in either edit open its picker. Returning true ends the event there, so
// the edit does not handle it as well.
bool TfrmFilterQueryDefine::eventFilter(QObject* watched, QEvent* e)
{
    const bool enter = e->type() == QEvent::KeyPress
                       && (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return || static_cast<QKeyEvent*>(e)->key() == Qt::Key_Enter);
    if (enter || e->type() == QEvent::MouseButtonDblClick) {
        if (watched == edtPickEdit1) {
            PickPartner();
            return true;
        }
        if (watched == edtPickEdit2) {
            PickArea();
            return true;
        }
    }
    return TfrmBaseForm::eventFilter(watched, e);
}

// The id comes from the first pick, not from the text of the edit. A cancelled selection leaves
// the text and the id as they were.
void TfrmFilterQueryDefine::PickPartner()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('B'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 0, picks) || picks.isEmpty())
        return;
    edtPickEdit1->setText(picks.first().LongName);
    PartnerID = picks.first().SelfID;
    // Focus goes on to the area, and from there to btnOK, so the dialog can be completed from the
    // keyboard.
    edtPickEdit2->setFocus();
}

void TfrmFilterQueryDefine::PickArea()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('Z'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 0, picks) || picks.isEmpty())
        return;
    edtPickEdit2->setText(picks.first().LongName);
    AreaID = picks.first().SelfID;
    btnOK->setFocus();
}

// OkFlag decides and not the result of ExecModal; it starts false, so closing the dialog in
// another way counts as a cancel.
bool AskFilterQueryDefine(QString& partnerId, QString& areaId)
{
    TfrmFilterQueryDefine dlg;
    ExecModal(dlg);
    if (!dlg.OkFlag)
        return false;
    partnerId = dlg.PartnerID;
    areaId = dlg.AreaID;
    return true;
}
