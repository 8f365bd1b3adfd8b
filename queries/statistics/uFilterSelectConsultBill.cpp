/*
 * Asks for the period, supplier, goods and bill number of an inquiry comparison.
 * AskInquiryCondition presets only the dates, runs the form and writes five values back when
 * Confirmed is set. The keyboard is split between two handlers: eventFilter takes plain Enter to
 * pick and step forward, and keyPressEvent takes Ctrl+Enter to confirm.
 */
#include "queries/statistics/uFilterSelectConsultBill.h"

#include "controls/edit/ExEdit.h"
#include "forms/ModalHook.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/statistics/ConditionDialogs.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>


TfrmFilterSelectConsultBill::TfrmFilterSelectConsultBill(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmFilterSelectConsultBill"));
    setWindowTitle(QStringLiteral("询价单统计表条件选择"));
    const auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
    Label1 = label("起始日期：");
    Label2 = label("截止日期：");
    Label3 = label("供 应 商：");
    Label4 = label("商    品：");
    Label5 = label("单据编号：");
    StartDate = NewLongDateEdit(this, "StartDate");
    EndDate = NewLongDateEdit(this, "EndDate");
    EditClientName = new TExEdit(this);
    EditClientName->setObjectName(QStringLiteral("EditClientName"));
    EditWareName = new TExEdit(this);
    EditWareName->setObjectName(QStringLiteral("EditWareName"));
    for (TExEdit* e : {EditClientName, EditWareName})
        e->Button().SetVisible(true);
    EditClientName->OnButtonClick = [this](QObject*) { EditClientNameButtonClick(); };
    EditWareName->OnButtonClick = [this](QObject*) { EditWareNameButtonClick(); };
    EditNumber = new QLineEdit(this);
    EditNumber->setObjectName(QStringLiteral("EditNumber"));
    EditNumber->setMaxLength(50);
    // cmdEnsure and cmdCancel are passed in without having been set above, and the connect that
    // follows relies on cmdEnsure, so the order matters.
    LayOutConditionRows(*this, {{Label1, StartDate}, {Label2, EndDate}, {Label3, EditClientName}, {Label4, EditWareName}, {Label5, EditNumber}},
                        cmdEnsure, cmdCancel);
    // Confirmed is what AskInquiryCondition looks at afterwards; closing the form by another way
    // leaves it false and the caller's values untouched.
    connect(cmdEnsure, &QPushButton::clicked, this, [this] {
        Confirmed = true;
        accept();
    });
    // The bill number is plain text without an ID behind it, so only the two picked fields are
    // registered.
    ForgetPickWhenEmptied(EditClientName, ClientID);
    ForgetPickWhenEmptied(EditWareName, WareID);
}

void TfrmFilterSelectConsultBill::FormShow()
{
    TfrmBaseForm::FormShow();
    StartDate->setFocus();
}

void TfrmFilterSelectConsultBill::EditClientNameButtonClick()
{
    PickIntoEdit(EditClientName, ClientID, QLatin1Char('B'), QLatin1Char('2'), 8, 2);
}

void TfrmFilterSelectConsultBill::EditWareNameButtonClick()
{
    PickIntoEdit(EditWareName, WareID, QLatin1Char('P'), QLatin1Char('2'), 8);
}

void TfrmFilterSelectConsultBill::keyPressEvent(QKeyEvent* e)
{
    // Clicking the button, rather than calling accept(), runs the connected handler and so sets
    // Confirmed as well.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & Qt::ControlModifier)) {
        cmdEnsure->click();
        return;
    }
    TfrmBaseForm::keyPressEvent(e);
}

bool TfrmFilterSelectConsultBill::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Enter with Ctrl is left out on purpose of this branch: it falls through to the base
        // class, so keyPressEvent can use it to confirm.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & Qt::ControlModifier)) {
            if (watched == EditClientName)
                EditClientNameButtonClick();
            else if (watched == EditWareName)
                EditWareNameButtonClick();
            // On the supplier and goods edits the picker has already closed by now. The focus
            // moves on whether or not something was picked; in other fields Enter only steps
            // forward.
            focusNextChild();
            return true;
        }
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

bool AskInquiryCondition(QString& beginDate, QString& endDate, QString& supplierId, QString& billNumber, QString& goodsId)
{
    TfrmFilterSelectConsultBill dlg;
    const QDate today = QDate::currentDate();
    QDate begin = QDate::fromString(beginDate.left(10), Qt::ISODate), end = QDate::fromString(endDate.left(10), Qt::ISODate);
    // One unusable date discards both. A valid begin with an empty end gives two days ago to
    // today, since an empty string parses to an invalid date.
    if (!begin.isValid() || !end.isValid()) {
        begin = today.addDays(-2);
        end = today;
    }
    dlg.StartDate->setDate(begin);
    dlg.EndDate->setDate(end);
    ExecModal(dlg);
    if (!dlg.Confirmed)
        return false;
    beginDate = dlg.StartDate->date().toString(Qt::ISODate);
    endDate = dlg.EndDate->date().toString(Qt::ISODate);
    // A name that was blanked returns an empty ID whatever ClientID holds; goods are treated
    // alike. The supplier, goods and bill number passed in are not displayed, so on confirmation
    // they are simply replaced.
    supplierId = dlg.EditClientName->text().trimmed().isEmpty() ? QString() : dlg.ClientID;
    goodsId = dlg.EditWareName->text().trimmed().isEmpty() ? QString() : dlg.WareID;
    billNumber = dlg.EditNumber->text().trimmed();
    return true;
}
