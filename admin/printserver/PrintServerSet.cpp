/*
 * Polls the server for bills due for printing and prints them unattended through the bill windows,
 * with a settings dialog that doubles as the owner of the timer. Creating the form loads the bill
 * types, applies the saved settings and starts the timer if printing is on. A tick fetches the due
 * bills, opens them in print mode and counts those that reached the output, so later polls pass
 * them by. The controls are the shared state: ticks read them directly, not the stored settings.
 * The one form lives in a static slot and is released by UninstallPrintServer.
 */
#include "admin/printserver/PrintServerSet.h"

#include "admin/PrintServerSlot.h"
#include "bills/framework/BillOpener.h"
#include "bills/framework/BillPayNumber.h"
#include "controls/print/ReportRender.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/util/TextUtils.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kPrintServerSection = QStringLiteral("PrintServerSetup");
// Milliseconds, counted from the end of a tick, since the timer is stopped while one runs: a tick
// that takes 25 seconds puts 35 seconds between its start and the start of the next.
constexpr int kPrintServerInterval = 10000;

// Owns the single form. The slot is empty until ShowPrintServerSetup fills it and again after
// UninstallPrintServer, so callers must expect null.
std::unique_ptr<TfrmEditPrintServerSet>& printServerSlot()
{
    static std::unique_ptr<TfrmEditPrintServerSet> form;
    return form;
}

// Builds a row of exclusive radio buttons whose ids are their positions in items, 0 for the first;
// these ids are what gets saved and sent to the server. items must not be empty, because button 0
// is checked without a test.
QGroupBox* printServerRadioGroup(const QString& objectName, const QString& title, const QStringList& items, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(objectName);
    auto* layout = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    group->setObjectName(objectName + QStringLiteral("Buttons"));
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], box);
        group->addButton(b, i);
        layout->addWidget(b);
    }
    group->button(0)->setChecked(true);
    return box;
}

int printServerRadioIndex(const QGroupBox* box)
{
    const auto* group = box->findChild<QButtonGroup*>();
    return group ? group->checkedId() : 0;
}

// An index without a button falls back to the first choice: with three buttons a stored 7 selects
// button 0. A hand-edited setting therefore still leaves one button checked.
void setPrintServerRadioIndex(QGroupBox* box, int index)
{
    auto* group = box->findChild<QButtonGroup*>();
    if (!group)
        return;
    QAbstractButton* b = group->button(index);
    (b ? b : group->button(0))->setChecked(true);
}

// A number key, 0 for anything else.
int printServerIniIndex(const QString& key)
{
    bool ok = false;
    const int n = ReadClientIni(key, QStringLiteral("0"), kPrintServerSection).trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The bill windows print through the report output; a print of the bill counts once it went to
// the printer, whoever else listens there.
class PrintServerOutputCount {
public:
    // Puts itself in front of whatever output hook is installed and keeps that one to pass reports
    // on. Only when there was none does it print itself, so a report is not printed twice.
    PrintServerOutputCount()
    {
        m_previous = SetReportOutputHook([this](TReportOutput kind, TReport& report) {
            if (kind == TReportOutput::Print)
                ++m_prints;
            if (m_previous)
                m_previous(kind, report);
            else if (kind == TReportOutput::Print)
                toPrinter(report);
        });
    }
    // Gives the earlier hook back. The installed lambda holds this object's address, so it must
    // not outlive the object; for the same reason copying is ruled out.
    ~PrintServerOutputCount() { SetReportOutputHook(std::move(m_previous)); }
    PrintServerOutputCount(const PrintServerOutputCount&) = delete;
    PrintServerOutputCount& operator=(const PrintServerOutputCount&) = delete;

    // Reads the count and sets it back to 0 in one step, so a print is not reported twice.
    int takePrints() { return std::exchange(m_prints, 0); }

private:
    void toPrinter(TReport& report)
    {
        // The print was already counted before this call, so without a default printer the count
        // is taken back: 1 becomes 0 and the bill is not marked as printed.
        if (QPrinterInfo::defaultPrinter().isNull()) {
            --m_prints; // nothing went out: the bill waits for the next poll
            return;
        }
        QPrinter printer(QPrinter::HighResolution);
        RenderReport(report, printer);
    }

    TReportOutputHook m_previous;
    int m_prints = 0;
};

} // namespace

TfrmEditPrintServerSet::TfrmEditPrintServerSet(QWidget* parent)
    : TfrmBaseEditForm(parent), m_dataSet(std::make_unique<TClientDataSet>())
{
    setObjectName(QStringLiteral("frmEditPrintServerSet"));
    setWindowTitle(QStringLiteral("自动打印服务器"));
    m_dataSet->Name = QStringLiteral("DataSetSQL");
    m_dataSet->ProviderName = QStringLiteral("QueryProvider2");

    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel(QStringLiteral("选择需要打印的单据类型"), this));
    clbBillTypeList = new QListWidget(this);
    clbBillTypeList->setObjectName(QStringLiteral("clbBillTypeList"));
    top->addWidget(clbBillTypeList, 1);
    auto* picks = new QHBoxLayout;
    SpeedButton1 = new QPushButton(QStringLiteral("全选"), this);
    SpeedButton2 = new QPushButton(QStringLiteral("全消"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    picks->addWidget(SpeedButton1);
    picks->addWidget(SpeedButton2);
    picks->addStretch();
    top->addLayout(picks);
    cbxStartPrintServer = new QCheckBox(QStringLiteral("启动后台自动打印服务器，及时打印新录入单据。"), this);
    cbxStartPrintServer->setObjectName(QStringLiteral("cbxStartPrintServer"));
    top->addWidget(cbxStartPrintServer);
    rgpPhoneBill = printServerRadioGroup(QStringLiteral("rgpPhoneBill"), QString(),
                                         {QStringLiteral("所有系统"), QStringLiteral("电脑制单"), QStringLiteral("手机制单")}, this);
    rgpDraftBill = printServerRadioGroup(QStringLiteral("rgpDraftBill"), QString(),
                                         {QStringLiteral("所有单据"), QStringLiteral("过账单据"), QStringLiteral("草稿单据")}, this);
    top->addWidget(rgpPhoneBill);
    top->addWidget(rgpDraftBill);
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnOK->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    top->addLayout(buttons);

    TimerAutoPrint = new QTimer(this);
    TimerAutoPrint->setObjectName(QStringLiteral("TimerAutoPrint"));
    TimerAutoPrint->setInterval(kPrintServerInterval);

    // Saves first and closes after, so the settings are stored and the timer matches them by the
    // time the modal call returns.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        btnOKClick();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmEditPrintServerSet::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TfrmEditPrintServerSet::SpeedButton2Click);
    connect(TimerAutoPrint, &QTimer::timeout, this, &TfrmEditPrintServerSet::TimerAutoPrintTimer);
    // Must stay last: it fills the controls built above and may start the timer, whose interval
    // and connection have to be in place. Called from a constructor, it runs this class's version
    // even if a subclass overrides it.
    FormCreate();
}

TfrmEditPrintServerSet::~TfrmEditPrintServerSet()
{
    TimerAutoPrint->stop();
}

void TfrmEditPrintServerSet::FormCreate()
{
    TfrmBaseEditForm::FormCreate();
    // The list comes before the settings, because the saved ticks are applied to rows that must
    // already exist.
    LoadBillTypes();
    ReadSettings();
    if (cbxStartPrintServer->isChecked())
        TimerAutoPrint->start();
}

// Only sets the controls; the timer is neither started nor stopped here, so callers see to that
// themselves.
void TfrmEditPrintServerSet::ReadSettings()
{
    cbxStartPrintServer->setChecked(
        TextToBool(ReadClientIni(QStringLiteral("StartPrintServer"), QStringLiteral("False"), kPrintServerSection)));
    setDraftBillIndex(printServerIniIndex(QStringLiteral("PrintDraftBill")));
    setPhoneBillIndex(printServerIniIndex(QStringLiteral("PrintPhoneBill")));
    // One character per list row, matched by position and not by bill type. With "101" and four
    // rows, rows 0 and 2 are ticked; row 1 has a 0 and row 3 lies past the end, so both stay
    // clear.
    const QString ticked = ReadClientIni(QStringLiteral("PrintBillType"), QString(), kPrintServerSection);
    for (int i = 0; i < clbBillTypeList->count(); ++i)
        clbBillTypeList->item(i)->setCheckState(i < ticked.size() && ticked.at(i) == u'1' ? Qt::Checked : Qt::Unchecked);
}

void TfrmEditPrintServerSet::LoadBillTypes()
{
    clbBillTypeList->clear();
    try {
        PrepareSQLInto(*m_dataSet, QStringLiteral("Select BillType, LongName From AAAAABQ WHERE NodeSum = 0"));
    } catch (const ServerError&) {
        return; // no list: nothing can be ticked, nothing printed
    }
    if (m_dataSet->Active()) {
        for (m_dataSet->First(); !m_dataSet->Eof(); m_dataSet->Next()) {
            auto* item = new QListWidgetItem(FieldText(*m_dataSet, "LongName"), clbBillTypeList);
            // The type number travels with the row; the timer tick reads it back from this role to
            // build its condition.
            item->setData(Qt::UserRole, FieldText(*m_dataSet, "BillType").toInt());
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    m_dataSet->Close();
}

// Stores the controls and brings the timer in line. Starting a timer that already runs restarts
// its interval, and this is also what resumes polling after a server error stopped it.
void TfrmEditPrintServerSet::btnOKClick()
{
    WriteClientIni(QStringLiteral("StartPrintServer"), BoolToText(cbxStartPrintServer->isChecked()), kPrintServerSection);
    WriteClientIni(QStringLiteral("PrintDraftBill"), QString::number(draftBillIndex()), kPrintServerSection);
    WriteClientIni(QStringLiteral("PrintPhoneBill"), QString::number(phoneBillIndex()), kPrintServerSection);
    QString ticked;
    // The counterpart of the reading in ReadSettings: three rows with the first and last ticked
    // give "101".
    for (int i = 0; i < clbBillTypeList->count(); ++i)
        ticked += clbBillTypeList->item(i)->checkState() == Qt::Checked ? u'1' : u'0';
    WriteClientIni(QStringLiteral("PrintBillType"), ticked, kPrintServerSection);
    if (cbxStartPrintServer->isChecked())
        TimerAutoPrint->start();
    else
        TimerAutoPrint->stop();
}

void TfrmEditPrintServerSet::SpeedButton1Click()
{
    for (int i = 0; i < clbBillTypeList->count(); ++i)
        clbBillTypeList->item(i)->setCheckState(Qt::Checked);
}

void TfrmEditPrintServerSet::SpeedButton2Click()
{
    for (int i = 0; i < clbBillTypeList->count(); ++i)
        clbBillTypeList->item(i)->setCheckState(Qt::Unchecked);
}

int TfrmEditPrintServerSet::phoneBillIndex() const { return printServerRadioIndex(rgpPhoneBill); }
int TfrmEditPrintServerSet::draftBillIndex() const { return printServerRadioIndex(rgpDraftBill); }
void TfrmEditPrintServerSet::setPhoneBillIndex(int index) { setPrintServerRadioIndex(rgpPhoneBill, index); }
void TfrmEditPrintServerSet::setDraftBillIndex(int index) { setPrintServerRadioIndex(rgpDraftBill, index); }

// One poll: ask for the due bills, copy them out, print them one by one, then start the timer
// again. It works from the controls as they stand at that moment.
void TfrmEditPrintServerSet::TimerAutoPrintTimer()
{
    // A tick that prints for longer than the interval is not overlapped by the next one.
    TimerAutoPrint->stop();
    // The condition goes as bound values: the day, the two modes and the ticked types.
    QVariantList types;
    for (int i = 0; i < clbBillTypeList->count(); ++i)
        if (clbBillTypeList->item(i)->checkState() == Qt::Checked)
            types << clbBillTypeList->item(i)->data(Qt::UserRole).toInt();
    // Stays negative unless the call delivers a result; a negative code prints nothing, but
    // polling goes on.
    int code = -1;
    try {
        code = PullPrepared(*m_dataSet, QStringLiteral("QueryProvider2"), [&] {
            return ResultCode(CallServerByName(QStringLiteral("SrvPrintServerBills"),
                                               {GetBusinessDateText(), draftBillIndex(), phoneBillIndex(), types, 0}));
        });
    } catch (const ServerError&) {
        // Polling stops until the settings are confirmed again; the next call reconnects.
        m_dataSet->Close();
        if (DataModule1)
            DataModule1->ComConnect.Close();
        // Leaves before the restart at the end of the method, which is what keeps the timer
        // stopped.
        return;
    }
    if (code >= 0 && m_dataSet->Active()) {
        // The rows are copied out so that the data set can be closed before the bill windows start
        // their own work.
        struct Due {
            int id, type;
            QChar store;
        };
        QList<Due> due;
        for (m_dataSet->First(); !m_dataSet->Eof(); m_dataSet->Next()) {
            const QString lib = FieldText(*m_dataSet, "BillLib");
            // A row without a store gets 'B'; otherwise only the first character counts, so "AB"
            // gives 'A'.
            due.append({FieldText(*m_dataSet, "BillID").toInt(), FieldText(*m_dataSet, "BillType").toInt(),
                        lib.isEmpty() ? QLatin1Char('B') : lib.at(0)});
        }
        m_dataSet->Close();
        // Lives for this batch only; leaving the block restores the earlier output hook, also when
        // an exception passes through.
        PrintServerOutputCount output;
        for (const Due& d : due) {
            if (!ycb::bills::OpenBillProc)
                break;
            try {
                // Snapshot taken before the opening, so that windows already open, hidden ones
                // included, are not mistaken for leftovers of this bill.
                const QWidgetList before = QApplication::topLevelWidgets();
                ycb::bills::OpenBillProc(nullptr, d.type, d.id, d.store, QLatin1Char('P'), 0, {});
                // A window that printed and was never shown is done with (some bill families
                // leave it behind).
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (!before.contains(w) && !w->isVisible() && w->inherits("TfrmBaseBillForm"))
                        w->deleteLater();
                // The bill windows do not count the prints of a stored bill: once it went out
                // it is counted here, so the next poll passes it by.
                if (output.takePrints() > 0)
                    SetBillPrintCount(d.id, d.type, 1);
            } catch (const ServerError& e) {
                // A server error costs only this bill: it is logged and the loop goes on with the
                // next one.
                qWarning("print server: bill %d: %s", d.id, e.what());
            }
        }
    }
    m_dataSet->Close();
    // Asks the check box again, since the bill windows ran in between and the setting may have
    // changed.
    if (cbxStartPrintServer->isChecked())
        TimerAutoPrint->start();
}

// The first call creates the form, and with it polling begins if the settings say so; that is all
// a call with false is needed for. Later calls reuse the same form.
int ShowPrintServerSetup(bool show)
{
    std::unique_ptr<TfrmEditPrintServerSet>& form = printServerSlot();
    if (!form)
        form = std::make_unique<TfrmEditPrintServerSet>();
    if (!show)
        return -1;
    const int result = ExecModal(*form);
    // Hidden, not destroyed: the timer belongs to the form and has to go on running behind the
    // closed dialog.
    form->hide();
    if (result != QDialog::Accepted) {
        // What was changed and not confirmed does not steer the next polls.
        form->ReadSettings();
        return -1;
    }
    return form->cbxStartPrintServer->isChecked() ? 0 : 1;
}

// A borrowed pointer; the slot keeps ownership, and the pointer is dead after
// UninstallPrintServer.
TfrmEditPrintServerSet* PrintServerForm() { return printServerSlot().get(); }

void InstallPrintServer()
{
    PrintServerSetupSlot() = [](int flag) { return ShowPrintServerSetup(flag != 0); };
}

// The slot for callers is emptied first, so that no call through it can create the form anew;
// dropping the form then stops its timer.
void UninstallPrintServer()
{
    PrintServerSetupSlot() = {};
    printServerSlot().reset();
}
