/*
 * Builds a fixed-size dialog with four buttons, runs it modally and turns the button pressed into
 * a number. Each button stores its number in m_choice before it closes the dialog. The mode letter
 * changes captions and layout but not the numbers, so a caller can read the result the same way
 * for each letter.
 */
#include "forms/BillMessageBox.h"

#include "forms/ModalHook.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {
constexpr int kBillButtonWidth = 92;
constexpr int kBillButtonHeight = 25;
constexpr int kButtonTop = 64;
} // namespace

TfrmBillMessageBox::TfrmBillMessageBox(QChar mode, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmBillMessageBox"));
    setWindowTitle(QStringLiteral("过账提示"));
    setFixedSize(420, 104);
    Label1 = new QLabel(QStringLiteral("请选择对本单据的处理, 按[ESC]键放弃本次处理！"), this);
    Label1->setGeometry(20, 20, 380, 24);
    auto make = [this](const QString& caption, const char* name, int left, int choice) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(left, kButtonTop, kBillButtonWidth, kBillButtonHeight);
        b->setAutoDefault(true);
        connect(b, &QPushButton::clicked, this, [this, choice] {
            // Stored before the dialog closes, since AskBillSaveAction reads it right after. Only
            // 0 rejects, so the cancel button ends like the ESC key.
            m_choice = choice;
            if (choice == 0)
                reject();
            else
                accept();
        });
        return b;
    };
    bbSaveBill = make(QStringLiteral("保存单据(&S)"), "bbSaveBill", 14, 1);
    bbSaveDraft = make(QStringLiteral("存为草稿(&D)"), "bbSaveDraft", 114, 2);
    bbExit = make(QStringLiteral("放弃退出(&X)"), "bbExit", 214, 3);
    bbCancel = make(QStringLiteral("取消(&C)"), "bbCancel", 314, 0);

    const char16_t m = mode.unicode();
    if (m == 'O' || m == 'Z') {
        const bool order = m == 'O';
        setWindowTitle(order ? QStringLiteral("订单处理") : QStringLiteral("凭证处理"));
        Label1->setText(order ? QStringLiteral("请选择对本订单的处理, 按[ESC]键放弃本次处理！")
                              : QStringLiteral("请选择对本凭证的处理, 按[ESC]键放弃本次处理！"));
        bbSaveBill->setText(order ? QStringLiteral("保存数据(&S)") : QStringLiteral("保存凭证(&S)"));
        // Two choices and cancel remain. With the draft button hidden, its neighbours move inwards
        // to narrow the gap: save from 14 to 34, exit from 214 to 194.
        bbSaveDraft->setVisible(false);
        bbSaveBill->move(bbSaveBill->x() + 20, kButtonTop);
        bbExit->move(bbExit->x() - 20, kButtonTop);
    } else if (m == 'E') {
        setWindowTitle(QStringLiteral("订单执行处理"));
        Label1->setText(QStringLiteral("请选择对本订单的处理, 按[ESC]键放弃本次处理！"));
        bbSaveBill->setText(QStringLiteral("直接过账(&S)"));
        bbSaveDraft->setText(QStringLiteral("转到草稿"));
    }
}

void TfrmBillMessageBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The buttons are auto-default, so Enter pressed straight away picks choice 1.
    bbSaveBill->setFocus(Qt::OtherFocusReason);
}

int AskBillSaveAction(QChar mode)
{
    TfrmBillMessageBox box(mode, QApplication::activeWindow());
    ExecModal(box);
    // ESC and the title bar's close button reject without setting a choice, and count as 0.
    return box.result() == QDialog::Accepted ? box.Choice() : 0;
}
