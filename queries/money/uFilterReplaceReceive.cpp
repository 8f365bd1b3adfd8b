/*
 * Runs the modal dialog that asks for the period, customer and carrier of a query. Each edit shows
 * a name while the matching ID is held beside it in ClientID or FreightID: a pick writes both, and
 * blanking the text drops the ID. AskReplaceReceiveTerm seeds the dates, runs the dialog and
 * copies the results out only after OK.
 */
#include "queries/money/uFilterReplaceReceive.h"

#include "controls/edit/ExEdit.h"
#include "forms/ModalHook.h"
#include "core/lookup/BaseRecord.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/stock/StockPickers.h"

#include <QtCore/QDate>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// A cancelled or empty selection leaves the shown name and the ID as they were, so the two stay in
// step. Of several picks only the first is used.
void pickInto(QChar kind, TExEdit& edit, QString& id)
{
    ycb::TBaseArray picks;
    if (!SelectBasic(kind, QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 0, picks) || picks.isEmpty())
        return;
    id = picks.first().SelfID;
    edit.setText(picks.first().LongName);
}

// Only the first ten characters are parsed, so "2024-03-05 12:30:00" gives 2024-03-05. Text that
// is not an ISO date becomes today.
QDate dateOf(const QString& text)
{
    const QDate d = QDate::fromString(text.trimmed().left(10), Qt::ISODate);
    return d.isValid() ? d : QDate::currentDate();
}

} // namespace

TfrmFilterReplaceReceive::TfrmFilterReplaceReceive(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmFilterReplaceReceive"));
    setWindowTitle(QStringLiteral("代收货款查询表条件选择"));
    const auto date = [this](const char* name) {
        auto* d = new QDateEdit(this);
        d->setObjectName(QLatin1String(name));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        return d;
    };
    dtpDateFrom = date("dtpDateFrom");
    dtpDateTo = date("dtpDateTo");
    const auto edit = [this](const char* name) {
        TExEdit* e = NewConditionEdit(this, name, true);
        e->setMinimumWidth(220);
        e->installEventFilter(this);
        return e;
    };
    edtClient = edit("edtClient");
    edtFreight = edit("edtFreight");
    edtClient->OnButtonClick = [this](QObject*) { edtClientButtonClick(); };
    edtFreight->OnButtonClick = [this](QObject*) { edtFreightButtonClick(); };
    auto* fields = new QGridLayout;
    // Controls and labels are paired by index, which is also the grid row, so both arrays must
    // keep the same order.
    const QWidget* const controls[] = {dtpDateFrom, dtpDateTo, edtClient, edtFreight};
    const char* const labels[] = {"起始日期：", "截止日期：", "客户名称：", "运输单位："};
    for (int i = 0; i < 4; ++i) {
        fields->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), i, 0);
        fields->addWidget(const_cast<QWidget*>(controls[i]), i, 1);
    }
    auto* top = new QVBoxLayout(this);
    top->addLayout(fields);
    const auto buttons = AddDialogButtons(top, this, {{"btnOK", QStringLiteral("确认")}, {"btnCancel", QStringLiteral("取消")}});
    btnOK = buttons[0];
    btnCancel = buttons[1];
    btnOK->setToolTip(QStringLiteral("Ctrl_Enter"));
    btnCancel->setToolTip(QStringLiteral("Esc"));
    // Ctrl+Enter clicks this button while an edit may still hold the focus. The focus-out cleanup
    // in eventFilter may then not have run, so blank edits are checked again before closing.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // A cleared edit takes its condition away.
        if (edtClient->text().trimmed().isEmpty())
            ClientID.clear();
        if (edtFreight->text().trimmed().isEmpty())
            FreightID.clear();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmFilterReplaceReceive::edtClientButtonClick() { pickInto(QLatin1Char('B'), *edtClient, ClientID); }

void TfrmFilterReplaceReceive::edtFreightButtonClick() { pickInto(QLatin1Char('F'), *edtFreight, FreightID); }

bool TfrmFilterReplaceReceive::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtClient || watched == edtFreight) {
        const bool dbl = event->type() == QEvent::MouseButtonDblClick;
        // Enter with Ctrl is left out here because keyPressEvent takes it as OK.
        const bool enter = event->type() == QEvent::KeyPress
                           && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter)
                           && !(static_cast<QKeyEvent*>(event)->modifiers() & Qt::ControlModifier);
        if (dbl || enter) {
            watched == edtClient ? edtClientButtonClick() : edtFreightButtonClick();
            // The focus moves on even when the selection was cancelled, so Enter alone can step
            // past an edit.
            if (enter)
                focusNextChild();
            return true;
        }
        // The event is not consumed: after the cleanup it still goes to the base class.
        if (event->type() == QEvent::FocusOut) {
            auto* e = static_cast<TExEdit*>(watched);
            if (e->text().trimmed().isEmpty())
                (e == edtClient ? ClientID : FreightID).clear();
        }
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

void TfrmFilterReplaceReceive::keyPressEvent(QKeyEvent* e)
{
    // This test must come before the plain Enter test below, which would match the same keys.
    // Clicking the button instead of calling accept() runs the cleanup of blank edits.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & Qt::ControlModifier)) {
        btnOK->click();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TfrmBaseForm::keyPressEvent(e);
}

bool AskReplaceReceiveTerm(QString& dateFrom, QString& dateTo, QString& customerId, QString& carrierId)
{
    QString from = dateFrom, to = dateTo;
    // One blank date replaces both. With a start of 2024-01-01, no end and today being 2024-03-15,
    // the dialog proposes 2024-03-08 to 2024-03-15.
    if (from.trimmed().isEmpty() || to.trimmed().isEmpty()) {
        from = QDate::currentDate().addDays(-7).toString(Qt::ISODate);
        to = QDate::currentDate().toString(Qt::ISODate);
    }
    // The customer and carrier passed in are not shown in the dialog. After OK they are replaced,
    // by an empty ID where nothing was picked.
    TfrmFilterReplaceReceive dlg;
    dlg.dtpDateFrom->setDate(dateOf(from));
    dlg.dtpDateTo->setDate(dateOf(to));
    if (ExecModal(dlg) != QDialog::Accepted)
        return false;
    dateFrom = dlg.dtpDateFrom->date().toString(Qt::ISODate);
    dateTo = dlg.dtpDateTo->date().toString(Qt::ISODate);
    customerId = dlg.ClientID;
    carrierId = dlg.FreightID;
    return true;
}
