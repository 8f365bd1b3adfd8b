#include "chain/ChainDialogs.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace ycb::chain {

void AddStatusAndButtons(QDialog& dialog, QBoxLayout* root, QLabel*& status, QPushButton*& yes, QPushButton*& cancel)
{
    status = new QLabel(&dialog);
    status->setObjectName(QStringLiteral("lblStatus"));
    root->addWidget(status);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    yes = new QPushButton(QStringLiteral("确定"), &dialog);
    yes->setObjectName(QStringLiteral("bbYes"));
    cancel = new QPushButton(QStringLiteral("取消"), &dialog);
    cancel->setObjectName(QStringLiteral("bbCancel"));
    buttons->addWidget(yes);
    buttons->addWidget(cancel);
    root->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
}

} // namespace ycb::chain
