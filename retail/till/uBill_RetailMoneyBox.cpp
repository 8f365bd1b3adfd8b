/*
 * Builds a small frameless modal box with three caption and value pairs and fills it with texts
 * that the caller has already formatted. ShowChangeDuePrompt is the way in: it creates the box,
 * sets the values, swaps two captions for bill type 118 and blocks until a key or mouse press
 * accepts it. Nothing is calculated here.
 */
#include "retail/till/uBill_RetailMoneyBox.h"

#include "forms/ModalHook.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

TfrmBillRetailMoneyBox::TfrmBillRetailMoneyBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBillRetailMoneyBox"));
    setWindowTitle(QStringLiteral("零售收款提示"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFixedSize(452, 223);
    setStyleSheet(QStringLiteral("QDialog { background: silver; } QLabel { font-family: \"宋体\"; font-weight: bold; font-size: 35px; color: black; }"));
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
    auto* grid = new QGridLayout(panel);
    // The label pointers are taken by reference, so the call both creates the labels and fills the
    // members.
    const auto row = [&](int r, QLabel*& caption, const QString& captionText, QLabel*& value, const char* name) {
        caption = new QLabel(captionText, panel);
        value = new QLabel(QStringLiteral("0"), panel);
        value->setObjectName(QLatin1String(name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(caption, r, 0);
        grid->addWidget(value, r, 1);
    };
    row(0, Label1, QStringLiteral("实　收："), lblRealGather, "lblRealGather");
    row(1, Label_lblChange, QStringLiteral("收　款："), lblGather, "lblGather");
    row(2, Label2, QStringLiteral("找　零："), lblChange, "lblChange");
}

// Does not pass the key on to QDialog, so Escape also ends in accept rather than reject.
void TfrmBillRetailMoneyBox::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    accept();
}

void TfrmBillRetailMoneyBox::mousePressEvent(QMouseEvent*)
{
    accept();
}

// The member names do not line up with the parameters: lblRealGather shows due, lblGather shows
// received, and Label_lblChange is the caption beside received.
void ShowChangeDuePrompt(int billType, const QString& due, const QString& received, const QString& change)
{
    TfrmBillRetailMoneyBox box(QApplication::activeWindow());
    box.lblRealGather->setText(due);
    box.lblGather->setText(received);
    box.lblChange->setText(change);
    // Only the first two captions differ for 118; the change caption stays as built.
    if (billType == 118) {
        box.Label1->setText(QStringLiteral("实　付："));
        box.Label_lblChange->setText(QStringLiteral("付　款："));
    }
    ExecModal(box);
}
