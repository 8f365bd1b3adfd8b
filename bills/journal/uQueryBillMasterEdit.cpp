/*
 * Lets the user correct the header values of one posted bill in a modal dialog.
 * EditPostedBillHeader builds the dialog, copies the caller's record in with Fill, runs it, and
 * copies the values back out with Take. The IDs of person, department and freight company live in
 * members beside the visible names, and Pick changes an ID and its name together. The Shipping
 * flag is read once in the constructor and decides both which rows appear and how Take writes the
 * two dates.
 */
#include "bills/journal/uQueryBillMasterEdit.h"

#include "bills/entry/pictures/uBasicPicture.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/lookup/BaseRecord.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace headeredit {

// The empty date-time mask's first ten characters.
bool blankDateText(const QString& t) { return t.left(10).trimmed().remove(u'-').trimmed().isEmpty(); }

} // namespace headeredit

TfrmQueryBillMasterEdit::TfrmQueryBillMasterEdit(int billType, QWidget* parent) : QDialog(parent)
{
    // Shipping has to be known before the rows are built, because labels, combo entries and row
    // visibility below depend on it.
    setObjectName(QStringLiteral("frmQueryBillMasterEdit"));
    setWindowTitle(QStringLiteral("修改单据"));
    Shipping = GetSysParam(QStringLiteral("BillMasterInvoice"), QString()).trimmed() == QLatin1String("1");
    auto* top = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("请修改以下内容："), this);
    auto* form = new QFormLayout(box);
    auto edit = [&](QLineEdit*& e, const char* name, const QString& label, int maxLength = 0) {
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        if (maxLength)
            e->setMaxLength(maxLength);
        form->addRow(label, e);
    };
    // The name edit is read-only, so its text changes through Pick or Fill. The ID is passed as a
    // pointer to a member, which lives as long as the dialog and its connections.
    auto picker = [&](QLineEdit*& e, const char* name, const QString& label, QChar kind, QString* id) {
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        auto* b = new QToolButton(this);
        b->setText(QStringLiteral("..."));
        b->setObjectName(QLatin1String(name) + QStringLiteral("Button"));
        auto* row = new QHBoxLayout;
        row->addWidget(e);
        row->addWidget(b);
        form->addRow(label, row);
        // The lambdas run long after this helper has returned, so they capture a copy of the
        // pointer and not the reference parameter.
        QLineEdit* target = e;
        connect(b, &QToolButton::clicked, this, [this, kind, target, id] { Pick(kind, target, *id); });
        connect(e, &QLineEdit::returnPressed, this, [this, kind, target, id] { Pick(kind, target, *id); });
    };
    edit(meSN, "meSN", QStringLiteral("单据编号："), 40);
    edit(meMemo, "meMemo", QStringLiteral("摘　要："), 255);
    picker(edtEType, "edtEType", QStringLiteral("经手人："), QLatin1Char('E'), &PersonID);
    picker(edtDType, "edtDType", QStringLiteral("部　门："), QLatin1Char('D'), &BranchID);
    cbxInvoiceType = new QComboBox(this);
    cbxInvoiceType->setObjectName(QStringLiteral("cbxInvoiceType"));
    if (Shipping) {
        QStringList states;
        FillMallOrderStates(states);
        cbxInvoiceType->addItems(states);
    } else {
        // The order matters to Take, which sends the position less one: 无 is -1, 收据 is 0 and 其它 is
        // 3.
        cbxInvoiceType->addItems({QStringLiteral("无"), QStringLiteral("收据"), QStringLiteral("普通发票"), QStringLiteral("增值税票"),
                                  QStringLiteral("其它")});
    }
    form->addRow(Shipping ? QStringLiteral("出库状态：") : QStringLiteral("发票类型："), cbxInvoiceType);
    edit(edtInvoiceNo, "edtInvoiceNo", Shipping ? QStringLiteral("货运单号：") : QStringLiteral("发票编号："));
    edit(edtInvoiceSumTo, "edtInvoiceSumTo", Shipping ? QStringLiteral("货运费用：") : QStringLiteral("发票金额："));
    edtInvoiceSumTo->setText(QStringLiteral("0"));
    dtpInvoiceDate = new QDateEdit(QDate::currentDate(), this);
    dtpInvoiceDate->setObjectName(QStringLiteral("dtpInvoiceDate"));
    dtpInvoiceDate->setCalendarPopup(true);
    // In shipping mode the date edit joins no row but still exists, hidden, because Fill may set
    // its date in either mode.
    if (!Shipping)
        form->addRow(QStringLiteral("发票日期："), dtpInvoiceDate);
    else
        dtpInvoiceDate->hide();
    edit(edtSendGoodsDate, "edtSendGoodsDate", QStringLiteral("发货时间："), 19);
    edit(edtReceivingDate, "edtReceivingDate", QStringLiteral("收货时间："), 19);
    picker(edtFreightName, "edtFreightName", QStringLiteral("运输单位："), QLatin1Char('F'), &FreightID);
    // One layout per mode: the shipping rows only in the shipping-information mode.
    for (int row = 0; row < form->rowCount(); ++row) {
        QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
        if (!field)
            continue;
        // A picker row holds a layout and not a widget, so field->widget() is null there and the
        // freight row is recognised by finding its edit inside the layout.
        QWidget* w = field->widget();
        const bool shippingRow = w == edtSendGoodsDate || w == edtReceivingDate
                                 || (field->layout() && field->layout()->indexOf(edtFreightName) >= 0);
        if (shippingRow && !Shipping)
            form->setRowVisible(row, false);
    }
    // The bill number can be changed by user 00000 or with right 552.
    meSN->setEnabled(GetUserID() == QLatin1String("00000") || CheckRight(552, 1, false));
    edtDType->setEnabled(billType != 181);
    btnOK = new QPushButton(QStringLiteral("确认"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("放弃"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    top->addWidget(box);
    top->addLayout(buttons);
}

TfrmQueryBillMasterEdit::~TfrmQueryBillMasterEdit() = default;

void TfrmQueryBillMasterEdit::Fill(const TPostedBillHeader& h)
{
    PersonID = h.PersonID;
    BranchID = h.BranchID;
    FreightID = h.FreightID;
    edtEType->setText(h.PersonName);
    edtDType->setText(h.BranchName);
    edtFreightName->setText(h.FreightName);
    meSN->setText(h.Number);
    meMemo->setText(h.Summary);
    // A text that is not in the list gives index -1, which leaves the combo without a selection.
    cbxInvoiceType->setCurrentIndex(cbxInvoiceType->findText(h.InvoiceType));
    edtInvoiceNo->setText(h.InvoiceNo);
    // An empty amount keeps the "0" from the constructor, so Take then returns "0".
    if (!h.InvoiceSumTo.isEmpty())
        edtInvoiceSumTo->setText(h.InvoiceSumTo);
    edtSendGoodsDate->setText(h.FirstDate);
    edtReceivingDate->setText(h.SecondDate);
    // An untouched mask such as "    -  -  " loses its blanks and dashes and counts as empty.
    // Otherwise the first ten characters are the day, and a time after them is ignored here.
    if (!headeredit::blankDateText(h.FirstDate)) {
        const QDate d = QDate::fromString(h.FirstDate.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            dtpInvoiceDate->setDate(d);
    }
}

void TfrmQueryBillMasterEdit::Take(TPostedBillHeader& h) const
{
    h.PersonID = PersonID;
    h.BranchID = BranchID;
    h.FreightID = FreightID;
    h.PersonName = edtEType->text();
    h.BranchName = edtDType->text();
    h.FreightName = edtFreightName->text();
    h.Number = meSN->text();
    h.Summary = meMemo->text();
    const int index = cbxInvoiceType->currentIndex();
    h.InvoiceType = index < 0 ? QString() : cbxInvoiceType->currentText();
    // No selection gives -2, the default of the record; the first entry gives -1 and the second 0.
    h.InvoiceTypeIndex = index - 1;
    h.InvoiceNo = edtInvoiceNo->text();
    h.InvoiceSumTo = edtInvoiceSumTo->text();
    // FirstDate is the dispatch time in shipping mode and the invoice date otherwise. Without
    // shipping the date edit always holds a day, so a bill that came with no date leaves with the
    // one shown, which starts as today.
    if (Shipping) {
        h.FirstDate = headeredit::blankDateText(edtSendGoodsDate->text()) ? QString() : edtSendGoodsDate->text();
        h.SecondDate = headeredit::blankDateText(edtReceivingDate->text()) ? QString() : edtReceivingDate->text();
    } else {
        h.FirstDate = dtpInvoiceDate->date().toString(QStringLiteral("yyyy-MM-dd"));
        h.SecondDate.clear();
    }
}

void TfrmQueryBillMasterEdit::Pick(QChar kind, QLineEdit* edit, QString& id)
{
    edit->setFocus();
    ycb::TBaseArray picks;
    // A cancelled or empty pick leaves both ID and name as they were, so the two never part.
    if (!SelectBasic(kind, QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 1, picks) || picks.isEmpty())
        return;
    id = picks.first().SelfID;
    edit->setText(picks.first().LongName);
    focusNextChild();
}

bool EditPostedBillHeader(int billType, TPostedBillHeader& header)
{
    TfrmQueryBillMasterEdit dlg(billType);
    dlg.Fill(header);
    const bool ok = ExecModal(dlg) == QDialog::Accepted;
    // Runs after a cancel as well, so a caller that gets false must not use the record as the old
    // values.
    dlg.Take(header);
    return ok;
}
