/*
 * Asks for a date range and up to four conditions (shop, warehouse, supplier, goods) in a modal
 * dialog and hands back the chosen ids. SelectShopAskCondition is the way in: it fills the dialog
 * from the client settings, runs it, and on confirmation copies the results out and saves them for
 * next time. Each edit shows a name, while its id is kept in a map keyed by the edit; the picker
 * sets both together.
 */
#include "chain/uFilterSelectShopAsk.h"

#include "controls/edit/ExEdit.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QDate>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Reading and writing share this settings section, so the choices saved by one run are found by
// the next.
const QString kSection = QStringLiteral("FilterSelectShopAsk");

} // namespace

TfrmFilterSelectShopAsk::TfrmFilterSelectShopAsk(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmFilterSelectShopAsk"));
    setWindowTitle(QStringLiteral("询价单统计表条件选择"));
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    root->addLayout(grid);
    const auto dateEdit = [this](const char* name) {
        auto* d = new QDateEdit(this);
        d->setObjectName(QLatin1String(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return d;
    };
    dtpFrom = dateEdit("dtpFrom");
    dtpTo = dateEdit("dtpTo");
    grid->addWidget(new QLabel(QStringLiteral("起始日期："), this), 0, 0);
    grid->addWidget(dtpFrom, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("截止日期："), this), 1, 0);
    grid->addWidget(dtpTo, 1, 1);
    EditShopName = addEdit(grid, 2, QStringLiteral("门    店："), "EditShopName", {QLatin1Char('B'), 3, 1});
    EditStockName = addEdit(grid, 3, QStringLiteral("仓    库："), "EditStockName", {QLatin1Char('K'), 0, 1});
    EditClientName = addEdit(grid, 4, QStringLiteral("供 应 商："), "EditClientName", {QLatin1Char('B'), 0, 1});
    EditWareName = addEdit(grid, 5, QStringLiteral("商    品："), "EditWareName", {QLatin1Char('P'), 0, 8});
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdEnsure = new QPushButton(QStringLiteral("确认"), this);
    cmdEnsure->setObjectName(QStringLiteral("cmdEnsure"));
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(cmdEnsure);
    buttons->addWidget(cmdCancel);
    root->addLayout(buttons);
    // With auto-default off, Enter on a focused button does not press it but reaches
    // keyPressEvent, which moves the focus on. Confirming takes a click or the space bar.
    cmdEnsure->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    connect(cmdEnsure, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

TExEdit* TfrmFilterSelectShopAsk::addEdit(QGridLayout* grid, int row, const QString& label, const char* name, Picker picker)
{
    auto* e = new TExEdit(this);
    e->setObjectName(QLatin1String(name));
    e->Button().SetVisible(true);
    e->OnButtonClick = [this, e](QObject*) { ChooseFor(e); };
    // The dialog sees the edit's events first, which lets eventFilter turn a double click or Enter
    // into a pick.
    e->installEventFilter(this);
    // Erasing a name removes its condition.
    connect(e, &QLineEdit::editingFinished, this, [this, e] {
        // Setting text from code does not emit this signal, so filling in saved names leaves the
        // ids alone.
        if (e->text().isEmpty())
            m_ids[e].clear();
    });
    grid->addWidget(new QLabel(label, this), row, 0);
    grid->addWidget(e, row, 1);
    // Being in this map is also how eventFilter recognises the edits it serves.
    m_pickers.insert(e, picker);
    return e;
}

void TfrmFilterSelectShopAsk::ChooseFor(TExEdit* edit)
{
    // Cancelling or picking nothing keeps the old name and id. Otherwise the first pick replaces
    // both, so they stay in step.
    const Picker p = m_pickers.value(edit);
    ycb::TBaseArray picks;
    if (!SelectBasic(p.kind, QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, p.flags, picks, p.filterMode)
        || picks.isEmpty())
        return;
    edit->setText(picks.front().LongName);
    m_ids[edit] = picks.front().SelfID;
}

bool TfrmFilterSelectShopAsk::eventFilter(QObject* watched, QEvent* event)
{
    auto* e = qobject_cast<TExEdit*>(watched);
    if (e && m_pickers.contains(e)) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            ChooseFor(e);
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The zero timer opens the picker only after this key event has finished, instead
                // of running a modal dialog inside the filter. Returning true keeps Enter from
                // also moving the focus in keyPressEvent.
                QTimer::singleShot(0, this, [this, e] { ChooseFor(e); });
                return true;
            }
        }
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

void TfrmFilterSelectShopAsk::keyPressEvent(QKeyEvent* event)
{
    // Enter moves on; Esc cancels as the dialog does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter is not passed to the base class, so it cannot trigger a default button. In the
        // four picker edits it never gets this far, since eventFilter consumes it.
        focusNextChild();
        return;
    }
    TfrmBaseForm::keyPressEvent(event);
}

bool SelectShopAskCondition(QString& fromDate, QString& toDate, QString& shopId, QString& stockId, QString& supplierId,
                            QString& wareId)
{
    TfrmFilterSelectShopAsk d;
    // One missing date replaces both, giving a range from seven days ago to today: on 2024-03-10
    // that is 2024-03-03 to 2024-03-10. The defaults go straight into the caller's strings, so
    // they remain there even if the dialog is cancelled.
    if (fromDate.isEmpty() || toDate.isEmpty()) {
        fromDate = QDate::currentDate().addDays(-7).toString(Qt::ISODate);
        toDate = QDate::currentDate().toString(Qt::ISODate);
    }
    d.dtpFrom->setDate(QDate::fromString(fromDate, Qt::ISODate));
    d.dtpTo->setDate(QDate::fromString(toDate, Qt::ISODate));
    // The id arguments are outputs only; the starting values come from the last confirmed run, or
    // are blank when nothing was saved.
    const auto read = [](const char* key) { return ReadClientIni(QLatin1String(key), QString(), kSection); };
    d.SetId(d.EditShopName, read("SelectShopID"));
    d.SetId(d.EditStockName, read("SelectStockID"));
    d.SetId(d.EditClientName, read("SelectClientID"));
    d.SetId(d.EditWareName, read("SelectWareID"));
    d.EditShopName->setText(read("SelectShopName"));
    d.EditClientName->setText(read("SelectClientName"));
    d.EditWareName->setText(read("SelectWareName"));
    // Cancelling returns before the ids or the saved settings are written.
    if (ExecModal(d) != QDialog::Accepted)
        return false;
    fromDate = d.dtpFrom->date().toString(Qt::ISODate);
    toDate = d.dtpTo->date().toString(Qt::ISODate);
    // An id left blank means no condition on that field.
    shopId = d.IdOf(d.EditShopName);
    stockId = d.IdOf(d.EditStockName);
    supplierId = d.IdOf(d.EditClientName);
    wareId = d.IdOf(d.EditWareName);
    // Blank values are written too, so a condition the user erased stays erased the next time.
    const auto write = [](const char* key, const QString& v) { WriteClientIni(QLatin1String(key), v, kSection); };
    write("SelectShopID", shopId);
    write("SelectStockID", stockId);
    write("SelectClientID", supplierId);
    write("SelectWareID", wareId);
    write("SelectShopName", d.EditShopName->text());
    write("SelectClientName", d.EditClientName->text());
    write("SelectWareName", d.EditWareName->text());
    return true;
}
