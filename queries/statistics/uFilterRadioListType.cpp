/*
 * Offers two list modes as radio buttons and keeps the answer in Choice, 1 or 2. The caller may
 * set Choice and the captions before showing the dialog, and reads Choice after it was accepted.
 */
#include "queries/statistics/uFilterRadioListType.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

TfrmFilterRadioListType::TfrmFilterRadioListType(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFilterRadioListType"));
    setWindowTitle(QStringLiteral("列表方式"));
    auto* root = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("选择列表方式"), this);
    auto* g = new QVBoxLayout(group);
    rdBtn1 = new QRadioButton(QStringLiteral("按全部商品列表"), group);
    rdBtn1->setObjectName(QStringLiteral("rdBtn1"));
    rdBtn1->setChecked(true);
    rdBtn2 = new QRadioButton(QStringLiteral("当前商品列表"), group);
    rdBtn2->setObjectName(QStringLiteral("rdBtn2"));
    g->addWidget(rdBtn1);
    g->addWidget(rdBtn2);
    root->addWidget(group);
    auto* buttons = new QHBoxLayout;
    frmFilterListType = new QPushButton(QStringLiteral("确定"), this);
    frmFilterListType->setObjectName(QStringLiteral("frmFilterListType"));
    frmFilterListType->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("取消"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(frmFilterListType);
    buttons->addWidget(CancelBtn);
    root->addLayout(buttons);
    // These listen to clicked, which setChecked() does not emit, so checking a button from code
    // leaves Choice alone. A click counts at once: choosing the second button and then cancelling
    // leaves Choice at 2, so the dialog result must be tested first.
    connect(rdBtn1, &QRadioButton::clicked, this, [this] { Choice = 1; });
    connect(rdBtn2, &QRadioButton::clicked, this, [this] { Choice = 2; });
    connect(frmFilterListType, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmFilterRadioListType::SetCaption1(const QString& text) { rdBtn1->setText(text); }
void TfrmFilterRadioListType::SetCaption2(const QString& text) { rdBtn2->setText(text); }

// Choice is carried over to the buttons at each showing, so a value set after construction is
// displayed. 1 checks the first button, any other value the second.
void TfrmFilterRadioListType::showEvent(QShowEvent* e)
{
    (Choice == 1 ? rdBtn1 : rdBtn2)->setChecked(true);
    QDialog::showEvent(e);
}
