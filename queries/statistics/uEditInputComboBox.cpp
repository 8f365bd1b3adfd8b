/*
 * Asks for one number in a modal box with an editable list and reports whether it was confirmed.
 * InputComboValue builds the box, fills in the prompt, choices and current value, runs it and then
 * reads the text back. The confirm button and the Enter key both set Result to 1 before closing,
 * while Escape and the cancel button leave it at the 0 set before the run.
 */
#include "queries/statistics/uEditInputComboBox.h"

#include "forms/ModalHook.h"
#include "core/util/NumberUtils.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TfrmEditInputCoomboBox::TfrmEditInputCoomboBox(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditInputCoomboBox"));
    auto* root = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    ComboBoxText = new QComboBox(this);
    ComboBoxText->setEditable(true);
    ComboBoxText->installEventFilter(this);
    // The line edit exists once setEditable(true) has run. It is watched along with the combo box,
    // so Enter and Escape are caught whichever of the two gets the key.
    if (ComboBoxText->lineEdit())
        ComboBoxText->lineEdit()->installEventFilter(this);
    root->addWidget(Label1);
    root->addWidget(ComboBoxText);
    auto* buttons = new QHBoxLayout;
    ok_button = new QPushButton(QStringLiteral("确认(&S)"), this);
    cancel_button = new QPushButton(QStringLiteral("取消"), this);
    buttons->addStretch();
    buttons->addWidget(ok_button);
    buttons->addWidget(cancel_button);
    root->addLayout(buttons);
    connect(ok_button, &QPushButton::clicked, this, [this] {
        Result = 1;
        accept();
    });
    connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmEditInputCoomboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Result = 1;
            accept();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

void TfrmEditInputCoomboBox::showEvent(QShowEvent* e)
{
    TfrmBaseForm::showEvent(e);
    // The starting value ends up selected, so the first character typed replaces it.
    ComboBoxText->setFocus();
    if (ComboBoxText->lineEdit())
        ComboBoxText->lineEdit()->selectAll();
}

int InputComboValue(int mode, const QString& caption, const QString& prompt, const QStringList& choices, double& value)
{
    TfrmEditInputCoomboBox box;
    box.setWindowTitle(caption);
    box.Label1->setText(prompt);
    box.ComboBoxText->addItems(choices);
    // Set after addItems, because filling an empty combo box selects its first entry and shows
    // that text.
    box.ComboBoxText->setEditText(RoundByKindText(dkPrice, value));
    box.Result = 0;
    box.Mode = mode;
    box.cancel_button->setVisible(mode == 2);
    ExecModal(box);
    value = ParseFloat(box.ComboBoxText->currentText());
    return box.Result;
}
