/*
 * Builds a captioned form row by row: the constructor puts an empty form above the two buttons,
 * and each call of edit() appends one labelled row to it. Cancel is wired to reject here, while ok
 * has no connection, so checking the input and accepting are left to the code that opens the
 * dialog.
 */
#pragma once
// The small dialogs of the repair orders: captioned edits in a form with 确定(&S) and 取消 under
// it; the edits are found by their object names.
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

class TRepairEditDialog : public QDialog {
public:
    explicit TRepairEditDialog(const QString& caption)
    {
        setWindowTitle(caption);
        auto* box = new QVBoxLayout(this);
        form = new QFormLayout;
        box->addLayout(form);
        auto* buttons = new QHBoxLayout;
        ok = new QPushButton(QStringLiteral("确定(&S)"), this);
        ok->setObjectName(QStringLiteral("btnOK"));
        cancel = new QPushButton(QStringLiteral("取消"), this);
        cancel->setObjectName(QStringLiteral("btnCancel"));
        buttons->addStretch();
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        box->addLayout(buttons);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }

    // The limit is set after the text, so a starting text longer than maxLength is cut to it, 40
    // characters by default.
    QLineEdit* edit(const char* name, const QString& label, const QString& text, bool editable = true, int maxLength = 40)
    {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(maxLength);
        e->setReadOnly(!editable);
        form->addRow(label, e);
        return e;
    }

    QFormLayout* form = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};
