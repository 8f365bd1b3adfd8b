/*
 * Lets the user pick one of several texts by radio button and returns its position in the list.
 * The dialog builds one button per text, and SelectStatType_QX runs it modally and turns the
 * answer into an index.
 */
#include "repair/queries/uFilterStatType_QX.h"

#include "forms/ModalHook.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

TfrmFilterStatType_QX::TfrmFilterStatType_QX(const QStringList& texts, QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmFilterStatType_QX"));
    setWindowTitle(QStringLiteral("请选择统计条件："));
    const int n = int(texts.size());
    RadioGroupStatType = new QGroupBox(QStringLiteral("请选择统计条件："), this);
    RadioGroupStatType->setObjectName(QStringLiteral("RadioGroupStatType"));
    // Each choice gets 30 pixels and the rest follows from that: four texts give a box 120 high,
    // buttons at 130 and a dialog 190 high.
    RadioGroupStatType->setGeometry(0, 0, 268, n * 30);
    auto* lay = new QVBoxLayout(RadioGroupStatType);
    Choices = new QButtonGroup(this);
    for (int i = 0; i < n; ++i) {
        auto* b = new QRadioButton(texts[i], RadioGroupStatType);
        // The position serves as the button's id, so the checked id is directly the index into the
        // texts.
        Choices->addButton(b, i);
        lay->addWidget(b);
        // The first choice starts checked, so OK has an answer without any click.
        b->setChecked(i == 0);
    }
    ButtonOK = new QPushButton(QStringLiteral("确定"), this);
    ButtonCancel = new QPushButton(QStringLiteral("取消"), this);
    ButtonOK->setGeometry(36, n * 30 + 10, 75, 25);
    ButtonCancel->setGeometry(156, n * 30 + 10, 75, 25);
    ButtonOK->setAutoDefault(false);
    ButtonCancel->setAutoDefault(false);
    setFixedSize(268, n * 30 + 70);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

int TfrmFilterStatType_QX::Selected() const { return Choices->checkedId(); }

void TfrmFilterStatType_QX::keyPressEvent(QKeyEvent* e)
{
    // Enter moves on; only 确定 chooses.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    TfrmBaseForm::keyPressEvent(e);
}

// Returns -1 when cancelled. An empty list gives -1 as well, because no button can be checked.
int SelectStatType_QX(const QStringList& texts)
{
    TfrmFilterStatType_QX dialog(texts);
    if (ExecModal(dialog) != QDialog::Accepted)
        return -1;
    return dialog.Selected();
}
