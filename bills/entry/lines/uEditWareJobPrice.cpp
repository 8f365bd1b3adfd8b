/*
 * Edits the quantity, price, amount, dates, batch numbers, supplier and serial numbers of one ware
 * entry in a modal dialog. EditWareJobPrice sets the ware's context, calls Open to fill the boxes,
 * runs the dialog and collects the result with Values. While the user works, eventFilter turns
 * loss of focus into recalculation, so that quantity, price and amount follow one another and a
 * missing date is worked out from the other. Ok_ButtonClick makes the final checks, and Accepted
 * carries the outcome back to the caller.
 */
#include "bills/entry/lines/uEditWareJobPrice.h"

#include "bills/entry/lines/uMoreUnitQtyInput.h"
#include "bills/entry/lines/uQuerySerialNo.h"
#include "controls/edit/ExEdit.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/SysParams.h"
#include "core/lookup/RecordLookups.h"
#include "core/lookup/WareUtils.h"
#include "core/util/DateUtils.h"
#include "core/util/NumberUtils.h"
#include "masterdata/RecordEdit.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

namespace {

// Numbers below this count as zero in the checks on OK, so a quantity of 0.000001 is refused.
constexpr double kJobZero = 0.00001;

double jobNumber(const TExEdit* e)
{
    return ParseFloat(e->text());
}

void warnJob(const QString& caption, const QString& text, const QString& icon = QStringLiteral("info"))
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

} // namespace

TfrmEditWareJobPrice::TfrmEditWareJobPrice(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditWareJobPrice"));
    setWindowTitle(QStringLiteral("请输入信息"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* v = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    v->addLayout(grid);
    int row = 0;
    auto box = [&](const char* name, const QString& caption) {
        auto* e = new TExEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(e, row, 1);
        // Without the filter the box would lose its recalculation on leaving and its double-click
        // action, both of which live in eventFilter.
        e->installEventFilter(this);
        ++row;
        return e;
    };
    // Puts the date picker beside the box made last: box has already advanced row, hence row - 1.
    // It must therefore be called right after the box it belongs to; edtProduceDate sits in row 3,
    // row is then 4, and DTPick4 lands in row 3.
    auto picker = [&](const char* name) {
        auto* d = new QDateEdit(QDate::currentDate(), this);
        d->setObjectName(QString::fromLatin1(name));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        grid->addWidget(d, row - 1, 2);
        return d;
    };
    Edit1 = box("Edit1", QStringLiteral("商品数量："));
    Edit2 = box("Edit2", QStringLiteral("商品单价："));
    Edit3 = box("Edit3", QStringLiteral("商品金额："));
    edtProduceDate = box("edtProduceDate", QStringLiteral("生产日期："));
    DTPick4 = picker("DTPick4");
    edtJobNumber = box("edtJobNumber", QStringLiteral("批　　号："));
    edtGermNumber = box("edtGermNumber", QStringLiteral("批号I："));
    edtInspectNO = box("edtInspectNO", QStringLiteral("批号II："));
    edtClient = box("edtClient", QStringLiteral("供 应 商："));
    edtOverdueDate = box("edtOverdueDate", QStringLiteral("到期日期："));
    dtpOverdueDate = picker("dtpOverdueDate");
    for (TExEdit* e : {Edit1, Edit2, Edit3})
        e->SetAlignment(taRightJustify);
    for (TExEdit* e : {Edit1, edtProduceDate, edtClient, edtOverdueDate})
        e->PlaceButton(true);

    auto* h = new QHBoxLayout;
    bbUnitGrid = new QPushButton(QStringLiteral("辅助数量"), this);
    bbUnitGrid->setObjectName(QStringLiteral("bbUnitGrid"));
    Ok_Button = new QPushButton(QStringLiteral("确定"), this);
    Ok_Button->setObjectName(QStringLiteral("Ok_Button"));
    Cancel_Button = new QPushButton(QStringLiteral("退出"), this);
    Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
    for (QPushButton* b : {bbUnitGrid, Ok_Button, Cancel_Button}) {
        // An auto-default button with the focus would be clicked by Enter; switched off, the key
        // goes on to keyPressEvent, which moves the focus instead.
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    v->addLayout(h);

    Edit1->OnButtonClick = [this](QObject*) { InputSerials(); };
    edtClient->OnButtonClick = [this](QObject*) { PickClient(false); };
    // The button of a date box drops its picker's calendar down.
    edtProduceDate->OnButtonClick = [this](QObject*) { DTPick4->setFocus(); };
    edtOverdueDate->OnButtonClick = [this](QObject*) { dtpOverdueDate->setFocus(); };
    // The link runs one way: a picked date is written into the box, while typing in the box leaves
    // the picker where it was.
    connect(DTPick4, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { edtProduceDate->setText(d.toString(QStringLiteral("yyyy-MM-dd"))); });
    connect(dtpOverdueDate, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { edtOverdueDate->setText(d.toString(QStringLiteral("yyyy-MM-dd"))); });
    connect(bbUnitGrid, &QPushButton::clicked, this, [this] { bbUnitGridClick(); });
    connect(Ok_Button, &QPushButton::clicked, this, [this] { Ok_ButtonClick(); });
    connect(Cancel_Button, &QPushButton::clicked, this, [this] {
        Accepted = false;
        reject();
    });
    FormCreate();
}

// Fills the boxes from values when modify is set; otherwise empties them and ignores values.
// StrictSerial must be set beforehand, as it is read here and nowhere later.
void TfrmEditWareJobPrice::Open(const TWareJobValues& values, bool modify)
{
    // With strict serials the quantity is not typed but comes from the serial number input, which
    // sets the text itself.
    Edit1->setReadOnly(StrictSerial);
    if (!modify) {
        for (TExEdit* e : {Edit1, Edit2, Edit3, edtProduceDate, edtOverdueDate, edtJobNumber, edtGermNumber, edtInspectNO,
                           edtClient})
            e->clear();
        ClientID.clear();
        SerialText.clear();
        // Signals are held back because a date change would write today's date into the boxes just
        // emptied.
        const QSignalBlocker b1(DTPick4), b2(dtpOverdueDate);
        DTPick4->setDate(QDate::currentDate());
        dtpOverdueDate->setDate(QDate::currentDate());
        return;
    }
    Edit1->setText(RoundByKindText(dkQuantity, values.Quantity));
    Edit2->setText(RoundByKindText(dkPrice, values.Price));
    Edit3->setText(RoundByKindText(dkAmount, values.Amount));
    edtProduceDate->setText(values.ProduceDate);
    edtOverdueDate->setText(values.OverdueDate);
    {
        // Blocked for the same reason: the box must keep the text of the entry, and not be
        // overwritten by the picker's converted date.
        const QSignalBlocker b1(DTPick4), b2(dtpOverdueDate);
        DTPick4->setDate(DayNumberToDate(DateTextToDay(values.ProduceDate, true)));
        dtpOverdueDate->setDate(DayNumberToDate(DateTextToDay(values.OverdueDate, true)));
    }
    edtJobNumber->setText(values.JobNumber);
    edtGermNumber->setText(values.GermNumber);
    edtInspectNO->setText(values.InspectNO);
    ClientID = values.ClientID;
    // Only the supplier's ID is kept in the values; the name is looked up afresh for display.
    edtClient->setText(ClientID.isEmpty() ? QString() : ycb::GetLongNameByID(QStringLiteral("AAAAABY"), ClientID));
    SerialText = values.SerialText;
}

// Reads the numbers back from the box texts, so they carry the rounding shown on screen and not
// the precision of the values given to Open.
TWareJobValues TfrmEditWareJobPrice::Values() const
{
    TWareJobValues v;
    v.Quantity = jobNumber(Edit1);
    v.Price = jobNumber(Edit2);
    v.Amount = jobNumber(Edit3);
    v.ProduceDate = edtProduceDate->text();
    v.OverdueDate = edtOverdueDate->text();
    v.JobNumber = edtJobNumber->text();
    v.GermNumber = edtGermNumber->text();
    v.InspectNO = edtInspectNO->text();
    v.SerialText = SerialText;
    v.ClientID = ClientID;
    return v;
}

// The price wins over the amount when both are there: quantity 10 and price 2.5 give amount 25.
// Only with a zero price is it derived from the amount, 25 / 10 = 2.5. A zero quantity changes
// neither.
void TfrmEditWareJobPrice::Edit1Exit()
{
    const double q = jobNumber(Edit1), p = jobNumber(Edit2), a = jobNumber(Edit3);
    Edit1->setText(RoundByKindText(dkQuantity, q));
    if (q != 0 && p != 0)
        Edit3->setText(RoundByKindText(dkAmount, q * p));
    else if (q != 0 && a != 0)
        Edit2->setText(RoundByKindText(dkPrice, a / q));
}

// The amount follows the price: 4 at 3 gives 12. Without a quantity the amount takes the price
// itself, 3.
void TfrmEditWareJobPrice::Edit2Exit()
{
    const double q = jobNumber(Edit1), p = jobNumber(Edit2);
    Edit2->setText(RoundByKindText(dkPrice, p));
    Edit3->setText(RoundByKindText(dkAmount, q != 0 ? q * p : p));
}

// The reverse of Edit2Exit: amount 30 for quantity 4 gives price 7.5, and a zero quantity copies
// the amount instead of dividing by it. It runs whenever the box is left, edited or not, so the
// price is then recomputed from the rounded amount.
void TfrmEditWareJobPrice::Edit3Exit()
{
    const double q = jobNumber(Edit1), a = jobNumber(Edit3);
    Edit3->setText(RoundByKindText(dkAmount, a));
    Edit2->setText(RoundByKindText(dkPrice, q != 0 ? a / q : a));
}

// Fills the expiry date only while it is empty, so a date already entered is kept. A ware with
// UsefulDays of 0 gets no calculated date.
void TfrmEditWareJobPrice::ProduceDateExit()
{
    if (edtOverdueDate->text().trimmed().isEmpty() && UsefulDays > 0 && !edtProduceDate->text().trimmed().isEmpty())
        edtOverdueDate->setText(ycb::CalcValidDate(edtProduceDate->text().trimmed(), UsefulDays));
}

// The mirror of ProduceDateExit, under the same conditions: the production date is counted back
// from the expiry date.
void TfrmEditWareJobPrice::OverdueDateExit()
{
    if (edtProduceDate->text().trimmed().isEmpty() && UsefulDays > 0 && !edtOverdueDate->text().trimmed().isEmpty())
        edtProduceDate->setText(ycb::CalcProduceDate(edtOverdueDate->text().trimmed(), UsefulDays));
}

void TfrmEditWareJobPrice::InputSerials()
{
    // The input works on copies, so a cancel leaves both the serials and the quantity as they
    // were.
    QString text = SerialText;
    double count = jobNumber(Edit1);
    if (!InputBillSerialNo(QStringLiteral("StockWare"), -1, -1, text, count, QString(), QString(), QString(), 0, 0, false, 0))
        return;
    SerialText = text;
    // The amount is not recalculated here; Edit1Exit does that when the quantity box loses the
    // focus.
    Edit1->setText(RoundByKindText(dkQuantity, count));
}

void TfrmEditWareJobPrice::bbUnitGridClick()
{
    double q = jobNumber(Edit1), p = jobNumber(Edit2);
    if (!InputMoreUnitQty(0, WareID, QString(), QString(), q, p))
        return;
    Edit1->setText(RoundByKindText(dkQuantity, q));
    Edit2->setText(RoundByKindText(dkPrice, p));
    // setText raises no focus event, so the amount has to be brought into line by hand: quantity
    // 24 at price 2 gives 48.
    Edit2Exit();
}

// withText starts the selection from what was typed in the box (the Enter key); the button and a
// double click open it without a search text. A cancel or an empty ID keeps the current supplier.
void TfrmEditWareJobPrice::PickClient(bool withText)
{
    QString id, name;
    if (!SelectBasicRecord(QLatin1Char('B'), QLatin1Char('0'), withText ? edtClient->text() : QString(), 0, id, name)
        || id.isEmpty())
        return;
    ClientID = id;
    edtClient->setText(name);
}

// Checks one date and rewrites it in a uniform shape; on failure it warns and returns the focus to
// the box. Callers skip empty boxes, which keeps both dates optional.
bool TfrmEditWareJobPrice::checkDate(TExEdit* box)
{
    const QString t = box->text().trimmed();
    if (IsInvalidDateText(t)) {
        warnJob(QStringLiteral("提示信息"), QStringLiteral("日期输入错误!正确格式 : 2000-01-30"));
        box->setFocus();
        return false;
    }
    // The system's own separator, whatever was typed between the parts.
    const QChar sep = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).at(4);
    // The parts are cut by position, so whatever stands at indexes 4 and 7 is replaced: 2000/01/30
    // becomes 2000-01-30.
    box->setText(t.mid(0, 4) + sep + t.mid(5, 2) + sep + t.mid(8, 2));
    return true;
}

// Checks quantity, then price and amount, then the dates, and stops at the first failure with the
// dialog still open.
void TfrmEditWareJobPrice::Ok_ButtonClick()
{
    const double q = jobNumber(Edit1), a = jobNumber(Edit3);
    double p = jobNumber(Edit2);
    if (q < kJobZero) {
        warnJob(QStringLiteral("提示信息"), QStringLiteral("数量输入非法!"));
        Edit1->setFocus();
        return;
    }
    // With this option on, a zero price or amount is let through; the quantity must be above zero
    // either way.
    const bool zeroValues = SysOption(18);
    if (!zeroValues) {
        if (p < kJobZero) {
            warnJob(QStringLiteral("提示信息"), QStringLiteral("单价输入非法!"));
            Edit2->setFocus();
            return;
        }
        if (a < kJobZero) {
            warnJob(QStringLiteral("提示信息"), QStringLiteral("金额输入非法!"));
            Edit2->setFocus();
            return;
        }
    }
    // A blank price is filled from the amount before closing, so that Values reads a number:
    // amount 30 for quantity 4 gives 7.5.
    if (Edit2->text().trimmed().isEmpty()) {
        p = q != 0 ? a / q : 0;
        Edit2->setText(RoundByKindText(dkPrice, p));
    }
    if (!zeroValues) {
        const bool bothZero = std::abs(q) < kJobZero && std::abs(a) < kJobZero;
        const bool bothAbove = q > kJobZero && a > kJobZero;
        if (!bothZero && !bothAbove) {
            warnJob(QStringLiteral("错误"), QStringLiteral("[期初数量]和[库存金额]必须都为零或者都大于零!"), QStringLiteral("stop"));
            return;
        }
    }
    // Last of the checks, since checkDate also rewrites the box; Values then returns the uniform
    // text.
    if (!edtProduceDate->text().trimmed().isEmpty() && !checkDate(edtProduceDate))
        return;
    if (!edtOverdueDate->text().trimmed().isEmpty() && !checkDate(edtOverdueDate))
        return;
    // Set before closing because EditWareJobPrice returns this flag and ignores the result of
    // ExecModal.
    Accepted = true;
    accept();
}

// Acts on the boxes' events without consuming them: each one still goes to the base class, so the
// box handles its focus change or double click as usual.
bool TfrmEditWareJobPrice::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == Edit1)
            Edit1Exit();
        else if (watched == Edit2)
            Edit2Exit();
        else if (watched == Edit3)
            Edit3Exit();
        else if (watched == edtProduceDate)
            ProduceDateExit();
        else if (watched == edtOverdueDate)
            OverdueDateExit();
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == Edit1)
            InputSerials();
        else if (watched == edtClient)
            PickClient(false);
        else if (watched == edtProduceDate)
            DTPick4->setFocus();
        else if (watched == edtOverdueDate)
            dtpOverdueDate->setFocus();
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

void TfrmEditWareJobPrice::keyPressEvent(QKeyEvent* event)
{
    // Enter never confirms the dialog: it opens the serial input from the quantity, searches the
    // supplier by the typed text, and elsewhere moves to the next control. Returning before the
    // base call keeps its own handling of Enter out.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        QWidget* f = focusWidget();
        if (f == Edit1)
            InputSerials();
        else if (f == edtClient)
            PickClient(true);
        else
            focusNextChild();
        return;
    }
    TfrmBaseForm::keyPressEvent(event);
}

bool EditWareJobPrice(const QString& wareId, const QString& stockId, int usefulDays, TWareJobValues& values,
                      const QString& mode, bool strictSerial)
{
    TfrmEditWareJobPrice dlg(QApplication::activeWindow());
    dlg.WareID = wareId;
    dlg.StockID = stockId;
    dlg.UsefulDays = usefulDays;
    dlg.StrictSerial = strictSerial;
    // Only "MOD" loads the given values; another mode starts with empty boxes. The context fields
    // are assigned above this call because Open already needs StrictSerial.
    dlg.Open(values, mode == QLatin1String("MOD"));
    dlg.Edit1->setFocus();
    ExecModal(dlg);
    // Overwritten even after a cancel, with whatever the boxes hold, so the caller may use values
    // only when the result is true.
    values = dlg.Values();
    return dlg.Accepted;
}
