/*
 * Shows which vouchers settled a bill, how much each settled and what that comes to.
 * ShowGatheringProcess builds the window with the wording for receipts or payments, lets
 * FillProcess fetch and show the data, and then runs it modally. The first fetched row also feeds
 * the header labels, while each row becomes a grid line. FillProcess puts the voucher's type and
 * id into the link grid, and the open action, reached by button, double click or Enter, works from
 * those hidden cells.
 */
#include "bills/trade/uBillProgress.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace {

struct KindTexts {
    const char16_t *caption, *vchInfo, *list, *customer, *payed, *button, *number, *date, *current;
};

// Kind 1 selects the payment wording; other values fall back to the receipt wording. The tables
// are static, so the returned reference stays valid.
const KindTexts& textsOf(int kind)
{
    static const KindTexts receipt{u"收款过程", u"销售出库单情况", u"收款过程列表", u"客  户:", u"已收金额:",
                                   u"收款单", u"收款单号", u"收款日期", u"本次收款"};
    static const KindTexts payment{u"付款过程", u"进货入库单情况", u"付款过程列表", u"供应商:", u"已付金额:",
                                   u"付款单", u"付款单号", u"付款日期", u"本次付款"};
    return kind == 1 ? payment : receipt;
}

QString t(const char16_t* s) { return QString::fromUtf16(s); }

// Settlements made on a trade bill itself (and the empty twin of a row without voucher) have
// no voucher window to open.
bool opensNothing(int type)
{
    switch (type) {
    case 0: case 112: case 113: case 115: case 116: case 121: case 122: case 224: case 225: case 226: case 227:
        return true;
    default:
        return false;
    }
}

QLabel* label(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// A field that does not convert to a valid date-time is shown as its first ten characters, the
// length of a yyyy-MM-dd date.
QString dayOf(const TField& f)
{
    const QDateTime d = f.AsDateTime();
    return d.isValid() ? d.date().toString(Qt::ISODate) : f.AsString().left(10);
}

} // namespace

QString CurrencyText(double value)
{
    const QString digits = FormatFloat(QStringLiteral("#,##0.00"), std::fabs(value));
    const bool negative = value < 0 && digits != QLatin1String("0.00");
    return (negative ? QStringLiteral("-¥") : QStringLiteral("¥")) + digits;
}

int SrvLoadGatheringProcess(int billId, TClientDataSet& into)
{
    return PullPrepared(into, QStringLiteral("QueryProvider"), [&] {
        return ResultCode(CallServer(1162, {GetUserID(), GetCompanyID(), QString(), billId, 0}));
    });
}

TfrmQueryGatheringProc::TfrmQueryGatheringProc(int kind, QWidget* parent) : TfrmBaseForm(parent), m_kind(kind)
{
    setObjectName(QStringLiteral("frmQueryGatheringProc"));
    const KindTexts& k = textsOf(kind);
    setWindowTitle(t(k.caption));
    auto* v = new QVBoxLayout(this);
    Label1 = label(this, "Label1", t(k.caption));
    QFont big = Label1->font();
    // Enlarged relative to the inherited font, so the title keeps its proportion when the
    // application font changes.
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    Label1->setFont(big);
    Label1->setAlignment(Qt::AlignCenter);
    v->addWidget(Label1);

    labVchInfo = label(this, "labVchInfo", t(k.vchInfo));
    v->addWidget(labVchInfo);
    auto* head = new QGridLayout;
    labCustomer = label(this, "labCustomer", t(k.customer));
    lCustomerName = label(this, "lCustomerName");
    labDate = label(this, "labDate", QStringLiteral("日  期:"));
    lDate = label(this, "lDate");
    labVchNo = label(this, "labVchNo", QStringLiteral("单  号:"));
    lVchNumber = label(this, "lVchNumber");
    labMemo = label(this, "labMemo", QStringLiteral("摘  要:"));
    lMemo = label(this, "lMemo");
    labSumTo = label(this, "labSumTo", QStringLiteral("总 金 额:"));
    lSumTo = label(this, "lSumTo");
    labPayed = label(this, "labPayed", t(k.payed));
    lPayed = label(this, "lPayed");
    labExit = label(this, "labExit", QStringLiteral("已退金额:"));
    lExit = label(this, "lExit");
    // Hidden widgets take no room in a Qt layout, so the fifth header row collapses.
    labExit->hide();
    lExit->hide();
    head->addWidget(labCustomer, 0, 0);
    head->addWidget(lCustomerName, 0, 1, 1, 3);
    head->addWidget(labDate, 1, 0);
    head->addWidget(lDate, 1, 1);
    head->addWidget(labVchNo, 1, 2);
    head->addWidget(lVchNumber, 1, 3);
    head->addWidget(labMemo, 2, 0);
    head->addWidget(lMemo, 2, 1, 1, 3);
    head->addWidget(labSumTo, 3, 0);
    head->addWidget(lSumTo, 3, 1);
    head->addWidget(labPayed, 3, 2);
    head->addWidget(lPayed, 3, 3);
    head->addWidget(labExit, 4, 0);
    head->addWidget(lExit, 4, 1);
    head->setColumnStretch(1, 1);
    head->setColumnStretch(3, 1);
    v->addLayout(head);

    labGatheringProc = label(this, "labGatheringProc", t(k.list));
    v->addWidget(labGatheringProc);
    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->SetCreateLinkGrid(true);
    MainGrid->SetColCount(5);
    MainGrid->SetRowCount(10);
    MainGrid->SetReadOnly(true);
    const QString captions[] = {QStringLiteral("序号"), t(k.number), t(k.date), QStringLiteral("总金额"), t(k.current)};
    const int widths[] = {40, 130, 90, 110, 110};
    for (int c = 0; c < 5; ++c) {
        TGridCol* col = MainGrid->GridCol(c);
        col->SetCaption(captions[c]);
        col->Width = widths[c];
        MainGrid->SetColWidths(c, widths[c]);
        col->SetReadOnly(true);
        if (c >= 3)
            col->Alignment = taRightJustify;
    }
    // Three hidden columns are needed: voucher type, this bill's id and the voucher's id.
    // FillProcess writes them and btnGatheringVchClick reads the first and the last.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(3);
    v->addWidget(MainGrid, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnGatheringVch = new QPushButton(t(k.button), this);
    btnGatheringVch->setObjectName(QStringLiteral("btnGatheringVch"));
    btnClose = new QPushButton(QStringLiteral("关  闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnGatheringVch);
    buttons->addWidget(btnClose);
    v->addLayout(buttons);
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    connect(btnGatheringVch, &QPushButton::clicked, this, [this] { btnGatheringVchClick(); });
    // Double click, Enter and the button share one handler, so its checks on row and type apply to
    // all three.
    MainGrid->OnDblClick = [this](QObject*) { btnGatheringVchClick(); };
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            btnGatheringVchClick();
    };
    resize(560, 420);
    FormCreate();
}

TfrmQueryGatheringProc::~TfrmQueryGatheringProc() = default;

// Fills the header from whatever rows arrived, even if the server returned a non-zero code, but
// lists vouchers and their sum only for code 0. The caller gets the code unchanged.
int TfrmQueryGatheringProc::FillProcess(int billId, bool allowColSizing)
{
    for (QLabel* l : {lCustomerName, lDate, lVchNumber, lMemo, lSumTo, lPayed})
        l->clear();
    MainGrid->SetColColor(3, QColor(254, 244, 224));
    MainGrid->SetColColor(4, QColor(255, 255, 223));
    MainGrid->SetRowHeights(0, 17);
    MainGrid->SetRowCount(10);
    if (allowColSizing)
        MainGrid->SetOptions(MainGrid->Options() + goColSizing);

    TClientDataSet dstQuery;
    const int rc = SrvLoadGatheringProcess(billId, dstQuery);
    if (dstQuery.Active() && !dstQuery.IsEmpty()) {
        dstQuery.First();
        lCustomerName->setText(dstQuery.FieldByName(QStringLiteral("PayeeName")).AsString());
        lDate->setText(dayOf(dstQuery.FieldByName(QStringLiteral("VchDate"))));
        lVchNumber->setText(dstQuery.FieldByName(QStringLiteral("VchNumber")).AsString());
        lMemo->setText(dstQuery.FieldByName(QStringLiteral("Summary")).AsString());
        lSumTo->setText(CurrencyText(dstQuery.FieldByName(QStringLiteral("VchSumTo")).AsFloat()));
    }
    // Stays blank when the method returns early below; a zero here would read as a bill with
    // nothing settled.
    lPayed->clear();
    if (rc != 0)
        return rc;
    TStringExGrid* link = MainGrid->LinkGrid();
    QList<double> settled;
    int row = 1;
    if (dstQuery.Active())
        dstQuery.First();
    for (; dstQuery.Active() && !dstQuery.Eof(); dstQuery.Next(), ++row) {
        if (row >= MainGrid->RowCount())
            MainGrid->SetRowCount(row + 1);
        // The amount is kept as a number as well as shown, so the sum below does not have to be
        // read back from currency text.
        const double current = dstQuery.FieldByName(QStringLiteral("CurrSumTo")).AsFloat();
        MainGrid->SetCells(0, row, QString::number(row));
        MainGrid->SetCells(1, row, dstQuery.FieldByName(QStringLiteral("GatheringNumber")).AsString());
        MainGrid->SetCells(2, row, dayOf(dstQuery.FieldByName(QStringLiteral("GatheringDate"))));
        MainGrid->SetCells(3, row, CurrencyText(dstQuery.FieldByName(QStringLiteral("GatheringSumTo")).AsFloat()));
        MainGrid->SetCells(4, row, CurrencyText(current));
        if (link) {
            link->SetCells(0, row, dstQuery.FieldByName(QStringLiteral("GatheringType")).AsString());
            link->SetCells(1, row, dstQuery.FieldByName(QStringLiteral("BillID")).AsString());
            link->SetCells(2, row, dstQuery.FieldByName(QStringLiteral("GatheringBillID")).AsString());
        }
        settled << current;
    }
    // Money to four places, each amount rounded before it is added.
    double sum = 0;
    // Rounding each step keeps tiny remainders from adding up: three amounts of 10.00004 give 30,
    // while rounding only their plain sum of 30.00012 would give 30.0001.
    for (double v : settled)
        sum = RoundToDigits(4, sum + RoundToDigits(4, v));
    lPayed->setText(CurrencyText(sum));
    const int listed = row - 1;
    // Header plus vouchers, never below 10 rows: 3 vouchers give 10, 12 give 13.
    MainGrid->SetRowCount(listed < 9 ? 10 : listed + 1);
    return rc;
}

// The accepted result is what makes ShowGatheringProcess return true; closing the window in a way
// that rejects it returns false.
void TfrmQueryGatheringProc::btnCloseClick()
{
    setResult(QDialog::Accepted);
    accept();
}

void TfrmQueryGatheringProc::btnGatheringVchClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    // Row 0 is the header, which has no voucher behind it.
    if (!link || row <= 0)
        return;
    const int type = ParseInt(link->Cells(0, row));
    const int id = ParseInt(link->Cells(2, row));
    if (opensNothing(type))
        return;
    if (ycb::bills::OpenBillProc)
        ycb::bills::OpenBillProc(nullptr, type, id, QLatin1Char(' '), QLatin1Char('I'), 0, {});
}

void TfrmQueryGatheringProc::FormShow()
{
    TfrmBaseForm::FormShow();
    MainGrid->LoadColCustom(QString());
}

// The window is shown whatever FillProcess returned; after a failed fetch the user sees an empty
// list.
bool ShowGatheringProcess(int kind, int billId, bool allowColSizing)
{
    TfrmQueryGatheringProc form(kind, QApplication::activeWindow());
    form.FillProcess(billId, allowColSizing);
    return ExecModal(form) == QDialog::Accepted;
}
