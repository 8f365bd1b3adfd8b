/*
 * Asks for one number in a modal box and hands it back to the caller. InputOpeningValue puts the
 * rounded start value in the edit, runs the dialog and parses the text again afterwards. OkFlag,
 * set only by a successful confirm, tells the two ways of closing apart.
 */
#include "queries/ledgers/uEditAccountIniQuantity.h"

#include "controls/edit/ExEdit.h"
#include "forms/ModalHook.h"
#include "core/lookup/WareUtils.h"
#include "core/util/NumberUtils.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TfrmEditAccountIniQuantity::TfrmEditAccountIniQuantity(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditAccountIniQuantity"));
    setWindowTitle(QStringLiteral("输  入"));
    auto* root = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(QStringLiteral("请输入期初金额："), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* inner = new QVBoxLayout(GroupBox1);
    SumTo_Edit = new TExEdit(GroupBox1);
    SumTo_Edit->setObjectName(QStringLiteral("SumTo_Edit"));
    SumTo_Edit->setMaxLength(50);
    inner->addWidget(SumTo_Edit);
    root->addWidget(GroupBox1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Ok_Button = new QPushButton(QStringLiteral("确定"), this);
    Cancel_Button = new QPushButton(QStringLiteral("退出"), this);
    for (QPushButton* b : {Ok_Button, Cancel_Button}) {
        // A push button in a QDialog is auto-default and would take Enter as a click; without
        // this, Enter would not reach keyPressEvent below.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    connect(Ok_Button, &QPushButton::clicked, this, [this] { OkActionExecute(); });
    connect(Cancel_Button, &QPushButton::clicked, this, [this] { CloseActionExecute(); });
    FormCreate();
}

// The text is rewritten rounded before the range check, but the check uses the number as typed. A
// refused amount leaves the dialog open with OkFlag false.
void TfrmEditAccountIniQuantity::OkActionExecute()
{
    const double v = ParseFloat(SumTo_Edit->text());
    SumTo_Edit->setText(RoundByKindText(1, v));
    if (ycb::IsInputOutOfRange(v, 0)) {
        Ok_Button->setFocus();
        return;
    }
    OkFlag = true;
    accept();
}

void TfrmEditAccountIniQuantity::CloseActionExecute()
{
    OkFlag = false;
    reject();
}

void TfrmEditAccountIniQuantity::keyPressEvent(QKeyEvent* e)
{
    // Enter moves on to the next control instead of closing the dialog.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        e->accept();
        return;
    }
    TfrmBaseForm::keyPressEvent(e);
}

void TfrmEditAccountIniQuantity::showEvent(QShowEvent* e)
{
    TfrmBaseForm::showEvent(e);
    SumTo_Edit->setFocus();
}

bool InputOpeningValue(QChar kind, double& value)
{
    TfrmEditAccountIniQuantity dlg;
    dlg.GroupBox1->setTitle(kind == QLatin1Char('T') ? QStringLiteral("请输入配套数量：") : QStringLiteral("请输入期初金额："));
    dlg.SumTo_Edit->setText(RoundByKindText(1, value));
    ExecModal(dlg);
    // Read back after cancelling as well: with 2 shown, typing 7 and pressing 退出 leaves 7 in
    // `value` and returns false, so callers must test the result before using it.
    value = ParseFloat(dlg.SumTo_Edit->text());
    return dlg.OkFlag;
}
