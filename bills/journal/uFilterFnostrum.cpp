/*
 * Builds a modal query dialog for bills and moves a TFilterRecord into it and back out.
 * AskBillFilter drives the order: Fill loads the record into the widgets, the dialog runs, and
 * Take copies the conditions back after acceptance. The seven lookup fields keep parallel state by
 * index: the ID that counts as the condition, the visible text, and the last confirmed text to
 * fall back to. Pick sets all three together, while eventFilter undoes loose typing or clears the
 * ID when the field is emptied. The date period can also persist between runs through the client
 * ini, written when the dialog closes and read back in Fill.
 */
#include "bills/journal/uFilterFnostrum.h"

#include "bills/entry/pictures/uBasicPicture.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BaseRecord.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/RecordLookups.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace filterdlg {

// Describes one lookup field. The name becomes the widget's object name, and kind and mode go
// unchanged to SelectBasic as its first two arguments.
struct PickDef {
    const char* name;
    const char16_t* label;
    char kind;
    char mode;
    const char* table; // for the shown name of an ID
};
// Indexed by the same constants as Picks, Ids and Entered, and by the local ids array in Fill, so
// the row order must match them. The bill type row has no table because Fill gets its name through
// GetBillTypeName instead.
const PickDef kPicks[TfrmFilterFnostrum::pCount] = {
    {"Editdw", u"往来单位：", 'B', '2', "AAAAABY"},       {"Edityg", u"经手人：", 'E', '2', "AAAAADG"},
    {"Editsp", u"商    品：", 'P', '2', "AAAAAFT"},       {"Editck", u"仓  库：", 'K', '2', "AAAAAEO"},
    {"edtDept", u"部    门：", 'D', '2', "AAAAABS"},      {"edtAccountinfo", u"账  户：", 'A', '1', "AAAAAMF()"},
    {"Editdj", u"单据类型：", 'I', '0', nullptr},
};

const QString kSection = QStringLiteral("ClientConfig");

// The text form must stay the one iniDay parses; otherwise a saved date no longer parses and the
// fallback is used.
QString dayText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// The fallback serves twice: as the default handed to the ini read, and again when the stored text
// isn't a valid date. A stored "2024-02-30" therefore gives the fallback, not an invalid QDate.
QDate iniDay(const QString& key, const QDate& fallback)
{
    const QDate d = QDate::fromString(ReadClientIni(key, dayText(fallback), kSection).trimmed(), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d : fallback;
}

} // namespace filterdlg

TfrmFilterFnostrum::TfrmFilterFnostrum(QWidget* parent) : QDialog(parent)
{
    using namespace filterdlg;
    setObjectName(QStringLiteral("frmFilterFnostrum"));
    setWindowTitle(QStringLiteral("请输入查询条件："));
    auto* top = new QVBoxLayout(this);
    auto* basic = new QGroupBox(QStringLiteral("[基础信息]"), this);
    auto* bl = new QGridLayout(basic);
    auto* bill = new QGroupBox(QStringLiteral("[单据信息]"), this);
    auto* dl = new QGridLayout(bill);
    for (int i = 0; i < pCount; ++i) {
        QGridLayout* into = i == pBillType ? dl : bl;
        // The bill type goes into row 2 of the bill group, the gap left by the plain fields below,
        // which use rows 0, 1, 3, 4 and 5. The other lookups use their index as the row.
        const int row = i == pBillType ? 2 : i;
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(kPicks[i].name));
        edit->installEventFilter(this);
        auto* button = new QToolButton(this);
        button->setText(QStringLiteral("..."));
        button->setObjectName(QLatin1String(kPicks[i].name) + QStringLiteral("Button"));
        // The index is captured by value because the loop variable is gone by the time the button
        // is clicked. The empty search text means the button ignores whatever has been typed in
        // the field.
        connect(button, &QToolButton::clicked, this, [this, i] { Pick(i, QString()); });
        into->addWidget(new QLabel(QString::fromUtf16(kPicks[i].label), this), row, 0);
        into->addWidget(edit, row, 1);
        into->addWidget(button, row, 2);
        Picks[i] = edit;
    }
    // Takes the member pointer by reference so that the new widget ends up in the member itself.
    // The event filter gives these fields the Return handling; they have no ID behind them, so
    // typed text is kept as it is.
    auto plain = [&](QLineEdit*& e, const char* name, const char16_t* label, int row) {
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->installEventFilter(this);
        dl->addWidget(new QLabel(QString::fromUtf16(label), this), row, 0);
        dl->addWidget(e, row, 1);
    };
    plain(edtMemoOne, "edtMemoOne", u"备    注：", 0);
    plain(Editfjsm, "Editfjsm", u"附加说明：", 1);
    plain(edtVchNumber, "edtVchNumber", u"单据编号：", 3);
    plain(Editzy, "Editzy", u"摘    要：", 4);
    auto* summaryButton = new QToolButton(this);
    summaryButton->setText(QStringLiteral("..."));
    summaryButton->setObjectName(QStringLiteral("EditzyButton"));
    dl->addWidget(summaryButton, 4, 2);
    // The summary is free text, so a choice just replaces the text with the record's long name and
    // no ID is remembered. Cancelling or an empty result leaves the field alone.
    connect(summaryButton, &QToolButton::clicked, this, [this] {
        ycb::TBaseArray picks;
        if (SelectBasic(QLatin1Char('U'), QLatin1Char('2'), QString(), QStringLiteral("00000"), QString(), 0, 1, picks)
            && !picks.isEmpty())
            Editzy->setText(picks.first().LongName);
    });
    plain(edtDetailMemo, "edtDetailMemo", u"明细备注：", 5);
    auto* invoiceLabel = new QLabel(QStringLiteral("发票类型："), this);
    cbxInvoiceType = new QComboBox(this);
    cbxInvoiceType->setObjectName(QStringLiteral("cbxInvoiceType"));
    cbxInvoiceType->setEditable(true);
    // With this parameter at "1" the same combo box offers order states under another label. The
    // choice still travels in the record's InvoiceType, so readers of that field must take the
    // parameter into account.
    if (GetSysParam(QStringLiteral("BillMasterInvoice"), QString()).trimmed() == QLatin1String("1")) {
        QStringList states;
        FillMallOrderStates(states);
        cbxInvoiceType->addItems(states);
        invoiceLabel->setText(QStringLiteral("出库状态："));
    } else {
        cbxInvoiceType->addItems({QStringLiteral("无"), QStringLiteral("收据"), QStringLiteral("普通发票"),
                                  QStringLiteral("增值税票"), QStringLiteral("其它")});
    }
    // Adding items to an empty combo box selects the first one; resetting to -1 keeps that from
    // becoming a condition nobody chose.
    cbxInvoiceType->setCurrentIndex(-1);
    dl->addWidget(invoiceLabel, 6, 0);
    dl->addWidget(cbxInvoiceType, 6, 1);

    auto* dates = new QGroupBox(QStringLiteral("[日期范围]"), this);
    auto* tl = new QGridLayout(dates);
    dtpStartDate = new QDateEdit(this);
    dtpStartDate->setObjectName(QStringLiteral("dtpStartDate"));
    dtpEndDate = new QDateEdit(this);
    dtpEndDate->setObjectName(QStringLiteral("dtpEndDate"));
    for (QDateEdit* d : {dtpStartDate, dtpEndDate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    }
    tl->addWidget(new QLabel(QStringLiteral("起始日期："), this), 0, 0);
    tl->addWidget(dtpStartDate, 0, 1);
    tl->addWidget(new QLabel(QStringLiteral("结束日期："), this), 1, 0);
    tl->addWidget(dtpEndDate, 1, 1);
    cbxSaveDate = new QCheckBox(QStringLiteral("保存时间条件"), this);
    cbxSaveDate->setObjectName(QStringLiteral("cbxSaveDate"));
    cbxPresetDate = new QComboBox(this);
    cbxPresetDate->setObjectName(QStringLiteral("cbxPresetDate"));
    cbxPresetDate->addItems({QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("一周"), QStringLiteral("一月"),
                             QStringLiteral("三月"), QStringLiteral("半年"), QStringLiteral("一年")});
    cbxPresetDate->setCurrentIndex(-1);
    // The activated signal comes from user choices alone, so the reset to -1 above doesn't touch
    // the dates. It also fires when the same entry is chosen again, which applies the preset
    // afresh after manual date edits.
    connect(cbxPresetDate, qOverload<int>(&QComboBox::activated), this, [this](int i) { PresetChosen(i); });
    tl->addWidget(cbxSaveDate, 2, 0);
    tl->addWidget(cbxPresetDate, 2, 1);

    btnOk = new QPushButton(QStringLiteral("确认"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // In a QDialog, push buttons are auto-default and would react to Return. Switching this off
    // keeps Return free for moving between fields without closing the dialog.
    btnOk->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    top->addWidget(basic);
    top->addWidget(bill);
    top->addWidget(dates);
    top->addLayout(buttons);
}

TfrmFilterFnostrum::~TfrmFilterFnostrum() = default;

// Must run before the dialog is shown, since it sets Ids and Entered along with the widgets.
void TfrmFilterFnostrum::Fill(TFilterRecord& f)
{
    using namespace filterdlg;
    const QDate today = GetBusinessDate();
    cbxSaveDate->setChecked(ReadClientIni(QStringLiteral("FareCourseSaveDate"), QStringLiteral("False"), kSection)
                                .trimmed()
                                .compare(QLatin1String("True"), Qt::CaseInsensitive)
                            == 0);
    // The caller's own dates are not shown: the saved period, or the last 30 days.
    if (cbxSaveDate->isChecked()) {
        dtpStartDate->setDate(iniDay(QStringLiteral("FareCourseBeginDate"), today.addDays(-30)));
        dtpEndDate->setDate(iniDay(QStringLiteral("FareCourseEndDate"), today));
    } else {
        dtpStartDate->setDate(today.addDays(-30));
        dtpEndDate->setDate(today);
    }
    // A bill type of 0 means no condition and becomes an empty string; Take turns that back into
    // 0, because toInt gives 0 for empty text.
    const QString ids[pCount] = {f.ClientID, f.PersonID, f.WareID, f.StockID, f.BranchID, f.AccountID,
                                 f.BillType ? QString::number(f.BillType) : QString()};
    for (int i = 0; i < pCount; ++i) {
        Ids[i] = ids[i];
        QString name;
        if (!ids[i].trimmed().isEmpty())
            name = i == pBillType ? ycb::GetBillTypeName(f.BillType) : ycb::GetLongNameByID(QLatin1String(kPicks[i].table), ids[i]);
        Picks[i]->setText(name);
        // Confirmed text starts equal to the shown name, so a FocusOut after stray typing has a
        // value to restore.
        Entered[i] = name;
    }
    edtVchNumber->setText(f.Number);
    Editfjsm->setText(f.Explain);
    Editzy->setText(f.Summary);
    edtMemoOne->setText(f.MemoOne);
    edtDetailMemo->setText(f.DetailMemo);
    // The combo box is editable, so a stored value that isn't in the list still shows as text
    // instead of being dropped.
    cbxInvoiceType->setCurrentText(f.InvoiceType);
    // The looked-up names go into the caller's record right away, so they're updated even if the
    // dialog is then cancelled.
    TakeNames(f);
}

// Copies the visible texts, not the IDs. Fill and Take both call it, so the names match what the
// fields show at that moment.
void TfrmFilterFnostrum::TakeNames(TFilterRecord& f) const
{
    f.ClientName = Picks[pClient]->text();
    f.PersonName = Picks[pPerson]->text();
    f.WareName = Picks[pWare]->text();
    f.StockName = Picks[pStock]->text();
    f.BranchName = Picks[pDept]->text();
    f.AccountName = Picks[pAccount]->text();
    f.BillTypeName = Picks[pBillType]->text();
}

// Conditions for the lookup fields come from Ids, never from the typed text. It reads live
// widgets, so the dialog object must still exist.
void TfrmFilterFnostrum::Take(TFilterRecord& f) const
{
    f.ClientID = Ids[pClient];
    f.PersonID = Ids[pPerson];
    f.WareID = Ids[pWare];
    f.StockID = Ids[pStock];
    f.BranchID = Ids[pDept];
    f.AccountID = Ids[pAccount];
    f.BillType = Ids[pBillType].toInt();
    f.Number = edtVchNumber->text();
    f.Explain = Editfjsm->text();
    f.Summary = Editzy->text();
    f.MemoOne = edtMemoOne->text();
    f.DetailMemo = edtDetailMemo->text();
    f.InvoiceType = cbxInvoiceType->currentText();
    f.BeginDate = dtpStartDate->date();
    f.EndDate = dtpEndDate->date();
    TakeNames(f);
}

// Runs the selection for one lookup field and stores the first record returned. On cancel or an
// empty result it returns early, leaving the ID, text and confirmed text as they were.
void TfrmFilterFnostrum::Pick(int which, const QString& search)
{
    using namespace filterdlg;
    const PickDef& d = kPicks[which];
    // The starting point differs per field: accounts begin at the ID the system gives for cash and
    // bank, bill types at "Cour", and the rest at "00000".
    const QString root = which == pAccount ? ycb::SystemAccountID(QStringLiteral("ACCOUNT_CASH_BANK_ID"))
                         : which == pBillType ? QStringLiteral("Cour")
                                              : QStringLiteral("00000");
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char(d.kind), QLatin1Char(d.mode), search, root, QString(), 0, which == pBillType ? 0 : 1, picks)
        || picks.isEmpty())
        return;
    const ycb::TBaseRecord& r = picks.first();
    // A bill type is held as a decimal number in text form, because Take converts it with toInt.
    // IndexID wins when it's non-zero; with IndexID 0 and SelfID "12" the stored value is "12".
    Ids[which] = which == pBillType ? QString::number(r.IndexID ? r.IndexID : r.SelfID.toInt()) : r.SelfID;
    Picks[which]->setText(r.LongName);
    // Has to change together with the text, or the next FocusOut could put the previous name back
    // beside the new ID.
    Entered[which] = r.LongName;
    Picks[which]->setFocus();
}

// Counts from the computer's current date, whereas Fill's defaults count from the business date.
void TfrmFilterFnostrum::PresetChosen(int index)
{
    const QDate today = QDate::currentDate();
    // One entry per item of cbxPresetDate, in the same order; a new preset needs a change here, in
    // the range check and in the item list.
    static const int back[] = {0, 1, 7, 30, 90, 180, 365};
    if (index < 0 || index > 6)
        return;
    dtpStartDate->setDate(today.addDays(-back[index]));
    // Index 1 is yesterday, so the end moves back too and both dates are that one day. The others
    // end today: on 10 May, index 2 gives 3 May to 10 May.
    dtpEndDate->setDate(index == 1 ? today.addDays(-1) : today);
}

void TfrmFilterFnostrum::btnOkClick()
{
    // A user without this right must restrict the query to a department. The test looks at the
    // picked ID, so text alone doesn't satisfy it, and the early return keeps the dialog open for
    // another try.
    if (!CheckRight(591, 1, false) && Ids[pDept].trimmed().isEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("该用户不允许查看所有部门数据，请在查询条件中录入部门！"),
                        QStringLiteral("myok"), answer);
        return;
    }
    accept();
}

// Watches the line edits. Lookup fields are matched by pointer first and leave the loop at once;
// the other edits reach the plain Return handling at the end.
bool TfrmFilterFnostrum::eventFilter(QObject* o, QEvent* e)
{
    for (int i = 0; i < pCount; ++i) {
        if (o != Picks[i])
            continue;
        if (e->type() == QEvent::FocusIn)
            Entered[i] = Picks[i]->text();
        else if (e->type() == QEvent::FocusOut) {
            // Only picked values stay: typing alone never changes the condition.
            if (Picks[i]->text().trimmed().isEmpty()) {
                // Emptying the field is how a user removes a condition, so the ID must go with the
                // text.
                Ids[i].clear();
                Entered[i].clear();
            } else
                Picks[i]->setText(Entered[i]);
        } else if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return) {
            // Typed text serves as the search term, except for accounts and bill types, whose
            // selection opens unfiltered. Focus moves on afterwards whether or not something was
            // picked, and returning true stops the key from going any further.
            Pick(i, i == pAccount || i == pBillType ? QString() : Picks[i]->text());
            focusNextChild();
            return true;
        }
        return QDialog::eventFilter(o, e);
    }
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return && qobject_cast<QLineEdit*>(o)) {
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// Both accept and reject end here, so the checkbox and period are saved on cancel as well. With
// the box unticked the stored dates stay untouched, and Fill ignores them while the flag is
// "False".
void TfrmFilterFnostrum::done(int r)
{
    using namespace filterdlg;
    WriteClientIni(QStringLiteral("FareCourseSaveDate"), cbxSaveDate->isChecked() ? QStringLiteral("True") : QStringLiteral("False"),
                   kSection);
    if (cbxSaveDate->isChecked()) {
        WriteClientIni(QStringLiteral("FareCourseBeginDate"), dayText(dtpStartDate->date()), kSection);
        WriteClientIni(QStringLiteral("FareCourseEndDate"), dayText(dtpEndDate->date()), kSection);
    }
    QDialog::done(r);
}

// Returns true when the user confirmed. On cancel the conditions and dates in the record keep
// their old values, though Fill has already refreshed the names.
bool AskBillFilter(TFilterRecord& filter)
{
    TfrmFilterFnostrum dlg;
    dlg.Fill(filter);
    if (ExecModal(dlg) != QDialog::Accepted)
        return false;
    dlg.Take(filter);
    return true;
}
