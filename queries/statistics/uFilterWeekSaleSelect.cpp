/*
 * Runs a modal dialog that asks for a date, a warehouse and one of two transfer bill types, and
 * returns them as plain values. SelectWeekSaleCondition builds the dialog on the stack, waits for
 * it to end, and reads the widgets back if btnOKClick has set Confirmed. The warehouse is kept
 * twice, as the name in KtypeEdit and as the id in StockID. The picker writes both, and btnOKClick
 * brings them together again when the name has been cleared.
 */
#include "queries/statistics/uFilterWeekSaleSelect.h"

#include "controls/edit/ExEdit.h"
#include "forms/ModalHook.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QDate>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TfrmFilterWeekSaleSelect::TfrmFilterWeekSaleSelect(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmFilterWeekSaleSelect"));
    setWindowTitle(QStringLiteral("请进行选择"));
    auto* dateBox = new QGroupBox(QStringLiteral("请先择日期"), this);
    DateEdit = new QDateEdit(QDate::currentDate(), dateBox);
    DateEdit->setObjectName(QStringLiteral("DateEdit"));
    DateEdit->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    DateEdit->setCalendarPopup(true);
    (new QVBoxLayout(dateBox))->addWidget(DateEdit);
    auto* stockBox = new QGroupBox(QStringLiteral("请选择仓库"), this);
    KtypeEdit = new TExEdit(stockBox);
    KtypeEdit->setObjectName(QStringLiteral("KtypeEdit"));
    KtypeEdit->Button().SetVisible(true);
    KtypeEdit->setMinimumWidth(220);
    KtypeEdit->OnButtonClick = [this](QObject*) { KtypeEditButtonClick(); };
    // Needed for the double click that opens the picker, as well as for the Enter handling that
    // the other two inputs also get.
    KtypeEdit->installEventFilter(this);
    auto* stockRow = new QVBoxLayout(stockBox);
    stockRow->addWidget(KtypeEdit);
    stockRow->addWidget(new QLabel(QStringLiteral("(注：如果不选为全部仓库)"), stockBox));
    auto* typeBox = new QGroupBox(QStringLiteral("请选择单据类型"), this);
    ComboBox1 = new QComboBox(typeBox);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("同价调拔单"), QStringLiteral("变价调拔单")});
    (new QVBoxLayout(typeBox))->addWidget(ComboBox1);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    // Auto-default buttons in a dialog react to Enter. Here Enter must move the focus, so both
    // buttons give that up.
    for (QPushButton* b : {btnOK, btnExit})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnExit);
    auto* top = new QVBoxLayout(this);
    for (QWidget* w : {static_cast<QWidget*>(dateBox), static_cast<QWidget*>(stockBox), static_cast<QWidget*>(typeBox)})
        top->addWidget(w);
    top->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    for (QWidget* w : {static_cast<QWidget*>(DateEdit), static_cast<QWidget*>(ComboBox1)})
        w->installEventFilter(this);
}

void TfrmFilterWeekSaleSelect::KtypeEditButtonClick()
{
    ycb::TBaseArray picks;
    // A cancelled or empty pick leaves the earlier name and id in place.
    if (!SelectBasic(QLatin1Char('K'), QLatin1Char('0'), QString(), QString(), QString(), 0, 0, picks) || picks.isEmpty())
        return;
    StockID = picks.first().SelfID;
    KtypeEdit->setText(picks.first().LongName);
}

void TfrmFilterWeekSaleSelect::btnOKClick()
{
    // The user chooses every warehouse by clearing the name. StockID would still hold the last
    // pick then, so it is reset here.
    if (KtypeEdit->text().trimmed().isEmpty())
        StockID = QStringLiteral("00000");
    // SelectWeekSaleCondition tests this flag and not the result of ExecModal. The exit button
    // leaves it false.
    Confirmed = true;
    accept();
}

bool TfrmFilterWeekSaleSelect::eventFilter(QObject* watched, QEvent* event)
{
    // The double click is consumed, so the edit does not also act on it.
    if (watched == KtypeEdit && event->type() == QEvent::MouseButtonDblClick) {
        KtypeEditButtonClick();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter moves on, as Tab does.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Returning true keeps the key from the widget and from the dialog's own Enter
            // handling.
            focusNextChild();
            return true;
        }
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

bool SelectWeekSaleCondition(QString& dateText, QString& stockId, int& billType)
{
    TfrmFilterWeekSaleSelect dlg;
    ExecModal(dlg);
    if (!dlg.Confirmed)
        return false;
    dateText = dlg.DateEdit->date().toString(Qt::ISODate);
    // An empty id is turned into "00000" too, so the caller never gets an empty warehouse.
    stockId = dlg.StockID.isEmpty() ? QStringLiteral("00000") : dlg.StockID;
    // The result depends on the order of the combo items: index 0 gives 136 and index 1 gives 137.
    billType = dlg.ComboBox1->currentIndex() == 1 ? 137 : 136;
    return true;
}
