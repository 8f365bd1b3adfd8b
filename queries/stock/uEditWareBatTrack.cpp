/*
 * Asks for one goods item and its batch codes and hands them to the caller as plain texts.
 * ShowWareBatchFilter runs the dialog modally, and btnOkClick lets it close as accepted only once
 * the picker holds a goods ID. The values are then read straight from the widgets while the dialog
 * object still exists.
 */
#include "queries/stock/uEditWareBatTrack.h"

#include "controls/edit/ExEdit.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "queries/stock/StockPickers.h"

#include <QtCore/QDate>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

// Values other than 0 and 1 all get the third caption, so 2 and, say, 7 read the same.
QString BatchCodeCaption(int which)
{
    switch (which) {
    case 0: return QStringLiteral("有效期至");
    case 1: return QStringLiteral("批准文号");
    default: return QStringLiteral("检验单号");
    }
}

TfrmEditWareBatTrack::TfrmEditWareBatTrack(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditWareBatTrack"));
    setWindowTitle(QStringLiteral("商品批号跟踪"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const auto edit = [this](const char* name) { return NewConditionEdit(this, name, false); };
    peProduct = NewConditionEdit(this, "peProduct", true);
    edtJobNumber = edit("edtJobNumber");
    edtGermNumber = edit("edtGermNumber");
    edtInspectNO = edit("edtInspectNO");
    lblGermNumber = new QLabel(BatchCodeCaption(1), this);
    lblInspectNO = new QLabel(BatchCodeCaption(2), this);
    // The date row is laid out and then hidden, so the user cannot change it. ShowWareBatchFilter
    // still returns its value, which is the day the dialog was built.
    dtpOutDate = new QDateEdit(QDate::currentDate(), this);
    dtpOutDate->setObjectName(QStringLiteral("dtpOutDate"));
    auto* dateLabel = new QLabel(QStringLiteral("生产日期"), this);
    form->addRow(QStringLiteral("商    品"), peProduct);
    form->addRow(QStringLiteral("批    号"), edtJobNumber);
    form->addRow(lblGermNumber, edtGermNumber);
    form->addRow(lblInspectNO, edtInspectNO);
    form->addRow(dateLabel, dtpOutDate);
    dateLabel->hide();
    dtpOutDate->hide();
    root->addLayout(form);
    const QList<QPushButton*> buttons =
        AddDialogButtons(root, this, {{"btnOk", QStringLiteral("确定(&O)")}, {"btnCancel", QStringLiteral("取消(&C)")}});
    btnOk = buttons[0];
    btnCancel = buttons[1];
    // The picker needs peProduct to exist already. Its ID stays apart from the text of the edit,
    // and btnOkClick relies on the ID.
    WarePick = new TRecordPicker(peProduct, QLatin1Char('P'), QLatin1Char('0'), TRecordPicker::RestoreName);
    connect(btnOk, &QPushButton::clicked, this, &TfrmEditWareBatTrack::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

// Goods are the only required condition; the three code edits may stay empty. Without goods the
// dialog stays open with its input.
void TfrmEditWareBatTrack::btnOkClick()
{
    if (WarePick->ID.isEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("请选择一个商品！"), QStringLiteral("myok"), answer, QStringLiteral("information"));
        return;
    }
    accept();
}

void TfrmEditWareBatTrack::keyPressEvent(QKeyEvent* e)
{
    // Enter steps to the next widget and stops here; passed on to the base class, it could press
    // the default button of the dialog.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    TfrmBaseForm::keyPressEvent(e);
}

bool ShowWareBatchFilter(QString& goodsId, QString& produceDate, QString& batchNumber, QString& secondCode, QString& thirdCode,
                         QString& goodsName)
{
    TfrmEditWareBatTrack dlg;
    if (ExecModal(dlg) != QDialog::Accepted)
        return false;
    // These are reached only after acceptance, so a cancelled dialog leaves the caller's six texts
    // as they were. The codes are trimmed, the goods name is not.
    goodsId = dlg.WarePick->ID;
    produceDate = dlg.dtpOutDate->date().toString(Qt::ISODate);
    batchNumber = dlg.edtJobNumber->text().trimmed();
    secondCode = dlg.edtGermNumber->text().trimmed();
    thirdCode = dlg.edtInspectNO->text().trimmed();
    goodsName = dlg.peProduct->text();
    return true;
}
