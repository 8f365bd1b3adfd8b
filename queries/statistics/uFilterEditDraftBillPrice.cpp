/*
 * Asks for the period, partner, goods and bill type in a modal dialog and hands them back through
 * reference parameters. AskDraftPriceCondition fills the widgets and the ID members, runs the
 * dialog and reads both back once Confirmed is set. The form keeps what the user sees (the edit
 * text) apart from what the caller filters by (ClientID, WareID, BillType), so code that changes
 * one has to keep the other in step. Buttons, double clicks and the picker methods all end in
 * PickIntoEdit.
 */
#include "queries/statistics/uFilterEditDraftBillPrice.h"

#include "controls/edit/ExEdit.h"
#include "forms/ModalHook.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/statistics/ConditionDialogs.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>


TfrmFilterEditDraftBillPrice::TfrmFilterEditDraftBillPrice(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmFilterEditDraftBillPrice"));
    setWindowTitle(QStringLiteral("草稿单据过滤条件"));
    const auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
    Label1 = label("起始日期：");
    Label2 = label("截止日期：");
    Label3 = label("往来单位：");
    Label4 = label("商    品：");
    Label5 = label("单据类型：");
    StartDate = NewLongDateEdit(this, "StartDate");
    EndDate = NewLongDateEdit(this, "EndDate");
    const auto edit = [this](const char* name) {
        auto* e = new TExEdit(this);
        e->setObjectName(QLatin1String(name));
        e->Button().SetVisible(true);
        return e;
    };
    EditClientName = edit("EditClientName");
    EditWareName = edit("EditWareName");
    EditBillType = edit("EditBillType");
    // The bill type can come only from the picker or the preset, since free text would have no
    // number to go with it.
    EditBillType->setReadOnly(true);
    EditClientName->OnButtonClick = [this](QObject*) { EditClientNameButtonClick(); };
    EditWareName->OnButtonClick = [this](QObject*) { EditWareNameButtonClick(); };
    EditBillType->OnButtonClick = [this](QObject*) { EditBillTypeButtonClick(); };
    // This call has to stay ahead of the connect below: cmdEnsure and cmdCancel are handed over
    // here, and nothing earlier in the constructor gives them a value.
    LayOutConditionRows(*this, {{Label1, StartDate}, {Label2, EndDate}, {Label3, EditClientName}, {Label4, EditWareName}, {Label5, EditBillType}},
                        cmdEnsure, cmdCancel);
    // The caller tests Confirmed, not the dialog result, so the flag is set before accept() closes
    // the form. Leaving with Escape keeps it false.
    connect(cmdEnsure, &QPushButton::clicked, this, [this] {
        Confirmed = true;
        accept();
    });
    // Partner and goods can be typed over and are tied to their IDs here; the read-only bill type
    // needs no such tie.
    ForgetPickWhenEmptied(EditClientName, ClientID);
    ForgetPickWhenEmptied(EditWareName, WareID);
}

void TfrmFilterEditDraftBillPrice::FormShow()
{
    TfrmBaseForm::FormShow();
    StartDate->setFocus();
}

void TfrmFilterEditDraftBillPrice::EditClientNameButtonClick()
{
    PickIntoEdit(EditClientName, ClientID, QLatin1Char('B'), QLatin1Char('0'), 8);
}

void TfrmFilterEditDraftBillPrice::EditWareNameButtonClick()
{
    PickIntoEdit(EditWareName, WareID, QLatin1Char('P'), QLatin1Char('0'), 8);
}

void TfrmFilterEditDraftBillPrice::EditBillTypeButtonClick()
{
    // The picker delivers its ID as text while BillType is a number, hence the local string.
    // BillType changes only when PickIntoEdit answers true, so a cancelled pick keeps the earlier
    // type.
    QString id;
    if (PickIntoEdit(EditBillType, id, QLatin1Char('I'), QLatin1Char('0'), 8, 0, QStringLiteral("Cour")))
        BillType = ParseInt(id);
}

bool TfrmFilterEditDraftBillPrice::eventFilter(QObject* watched, QEvent* event)
{
    // A double click opens the matching picker and is then still passed to the base class, unlike
    // the keys below, which are consumed.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == EditClientName)
            EditClientNameButtonClick();
        else if (watched == EditWareName)
            EditWareNameButtonClick();
        else if (watched == EditBillType)
            EditBillTypeButtonClick();
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter works like Tab here and opens no picker. Returning true keeps the key from the
        // watched widget and from the dialog's own handling.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

bool AskDraftPriceCondition(QString& beginDate, QString& endDate, QString& partnerId, QString& billTypeName, QString& partnerName,
                            int& billType, QString& goodsId, QString& goodsName)
{
    const QDate today = QDate::currentDate();
    QString begin = beginDate, end = endDate;
    // The two dates are replaced as a pair: a blank begin with an end of last week still gives
    // yesterday to today, not a mix of both.
    if (begin.trimmed().isEmpty() || end.trimmed().isEmpty()) {
        begin = today.addDays(-1).toString(Qt::ISODate);
        end = today.toString(Qt::ISODate);
    }
    // Only the first ten characters are parsed, so a "YYYY-MM-DD hh:mm:ss" value loses its time.
    // Text that is filled but no valid date becomes today, for that one date alone.
    const auto day = [&](const QString& t) {
        const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        return d.isValid() ? d : today;
    };
    TfrmFilterEditDraftBillPrice dlg;
    dlg.StartDate->setDate(day(begin));
    dlg.EndDate->setDate(day(end));
    dlg.ClientID = partnerId;
    dlg.EditClientName->setText(partnerName);
    dlg.WareID = goodsId;
    dlg.EditWareName->setText(goodsName);
    dlg.BillType = billType;
    dlg.EditBillType->setText(billTypeName);
    ExecModal(dlg);
    if (!dlg.Confirmed)
        return false;
    beginDate = dlg.StartDate->date().toString(Qt::ISODate);
    endDate = dlg.EndDate->date().toString(Qt::ISODate);
    partnerName = dlg.EditClientName->text().trimmed();
    // The visible text decides whether an ID counts: a blank name returns an empty ID even if
    // ClientID still holds one. Goods follow the same rule, and a blank bill type returns 0.
    partnerId = partnerName.isEmpty() ? QString() : dlg.ClientID;
    goodsName = dlg.EditWareName->text().trimmed();
    goodsId = goodsName.isEmpty() ? QString() : dlg.WareID;
    billTypeName = dlg.EditBillType->text().trimmed();
    billType = billTypeName.isEmpty() ? 0 : dlg.BillType;
    return true;
}
