/*
 * Builds and drives the dialog that synchronizes this program's data with a phone app server
 * through a shared synchro module. The constructor lays out the widgets, connects them and loads
 * stored settings; the buttons then hand their work to the module. Long jobs go through run, which
 * locks the buttons and handles cancellation, and they start only after checkKey has accepted the
 * company and key. The module also owns the automatic synchro timer, which the dialog merely sets,
 * starts or stops. Settings are written back once on closing, and closing during a run only asks
 * that run to stop.
 */
#include "online/cloud/uAppServerSynchro.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "masterdata/PickerField.h"
#include "online/cloud/DataSynchroServer.h"

#include <QtCore/QDateTime>
#include <cmath>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ycb::cloud {

namespace {

constexpr int kRightClearCloud = 597;
// Option that must be on before a full synchro starts or the automatic synchro box may stay
// checked.
constexpr int kOptionUniqueCodes = 82;
// Smallest download interval in minutes that the dialog accepts when the field is left and when
// settings are saved.
constexpr int kFloorMinutes = 5;
const QString kOptionMessage = QStringLiteral("使用手机版必须启动不允许基本信息中编号相同选项!");

// Gives the text form in which the boxes are stored. The constructor compares with exactly "True",
// so the spelling and case must match on both sides.
QString trueFalse(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// The statements of 修正基本信息, each replacing within one column of one table.
QStringList repairStatements()
{
    // The what argument goes into the SQL unquoted because it is an expression such as CHAR(13),
    // while with is placed between quotes and defaults to an empty text, which deletes the match.
    // For example, replace("AAAAABY", "Bopomofo", tab) gives: update AAAAABY SET Bopomofo =
    // REPLACE(Bopomofo, CHAR(9), '').
    QStringList out;
    const auto replace = [&out](const char* table, const char* column, const QString& what, const QString& with = QString()) {
        // The four values go in through one arg call, so a percent sign inside a value is not
        // taken for another placeholder, and both %2 marks receive the same column.
        out << QStringLiteral("update %1 SET %2 = REPLACE(%2, %3, '%4')")
                   .arg(QLatin1String(table), QLatin1String(column), what, with);
    };
    const QString cr = QStringLiteral("CHAR(13)"), lf = QStringLiteral("CHAR(10)"), tab = QStringLiteral("CHAR(9)");
    // Used beside the single characters, so that line breaks are removed as pairs first and stray
    // halves afterwards.
    const QString crlf = QStringLiteral("CHAR(13)+CHAR(10)");
    // The user-defined character stored as the GBK pair FA EC.
    const QString userChar = QStringLiteral("N'") + QChar(0xE33B) + QLatin1Char('\'');
    for (const char* col : {"CodeName", "LongName", "Bopomofo"}) {
        for (const QString& c : {cr, lf, tab})
            replace("AAAAAFT", col, c);
        // This character becomes a space rather than nothing, so the text on either side of it
        // stays separated.
        replace("AAAAAFT", col, userChar, QStringLiteral(" "));
        // Only LongName has its backslashes turned into an enumeration comma. The C++ literal
        // holds two backslashes, which reach the SQL as one.
        if (QLatin1String(col) == QLatin1String("LongName"))
            replace("AAAAAFT", col, QStringLiteral("'\\'"), QStringLiteral("、"));
    }
    for (const QString& c : {cr, lf, tab})
        replace("AAAAAFT", "BarCode", c);
    // Cuts one trailing backslash, so 'abc\' becomes 'abc'. The WHERE clause limits this to rows
    // that end in one, so the length passed to LEFT cannot go below zero.
    out << QStringLiteral("UPDATE AAAAAFT SET Bopomofo = LEFT(Bopomofo, LEN(Bopomofo) - 1) WHERE (RIGHT(Bopomofo, 1) = '\\')");
    for (const QString& c : {crlf, cr, lf})
        replace("AAAAABY", "LongName", c);
    replace("AAAAABY", "Bopomofo", tab);
    for (const char* col : {"ShortName", "Telephone", "Linkman", "Memo"})
        for (const QString& c : {crlf, cr, lf})
            replace("AAAAABY", col, c);
    for (const char* col : {"Memo", "address", "Telephone", "MovePhone"})
        replace("AAAAABY", col, tab);
    for (const QString& c : {crlf, cr, lf})
        replace("AAAAAEO", "LongName", c);
    for (const QString& c : {crlf, cr, lf})
        replace("AAAAAAC", "Memo", c);
    return out;
}

} // namespace

// Works in a fixed order: widgets, layout, connections, then stored values. Since the connections
// already exist when the values are loaded, setting a widget can trigger its handler, and the
// loading code has to allow for that. The module is held by reference and must outlive the dialog.
TfrmAppServerSynchro::TfrmAppServerSynchro(TDataSynchroServer& module, QWidget* parent) : QDialog(parent), m_module(module)
{
    setObjectName(QStringLiteral("frmAppServerSynchro"));
    setWindowTitle(QStringLiteral("手机APP数据同步"));
    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // QDialog would otherwise let Enter in an input field press one of these buttons, which
        // could start a synchro by accident.
        b->setAutoDefault(false);
        return b;
    };
    const auto check = [this](const char* name, const QString& caption) {
        auto* b = new QCheckBox(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    edtCompanyCDB = new QComboBox(this);
    edtCompanyCDB->setObjectName(QStringLiteral("edtCompanyCDB"));
    edtCompanyCDB->setEditable(true);
    edtCompanyCDB->addItem(QString::fromUtf8(kDefaultCompanyName));
    edtCompanyKey = new QLineEdit(this);
    edtCompanyKey->setObjectName(QStringLiteral("edtCompanyKey"));
    edtCompanyKey->setEchoMode(QLineEdit::Password);
    edtCompanyKey->setMaxLength(200);
    edtCompanyKey->setPlaceholderText(QStringLiteral("已保存的密匙不显示，录入即替换"));
    sbCheckCompanyKey = button("sbCheckCompanyKey", QStringLiteral("校检保存"));
    cbxAutoSynchro = check("cbxAutoSynchro", QStringLiteral("启动自动同步"));
    // The checked state set here is the baseline that setBox compares with the stored value
    // further down; changing it changes whether the click handler runs on opening.
    cbxAutoSynchro->setChecked(true);
    lblAutoMode = new QLabel(QStringLiteral("客户端自动同步模式"), this);
    lblAutoMode->setObjectName(QStringLiteral("lblAutoMode"));
    lblInterval = new QLabel(QStringLiteral("自动下载间隔"), this);
    edtInterval = new QComboBox(this);
    edtInterval->setObjectName(QStringLiteral("edtInterval"));
    edtInterval->setEditable(true);
    edtInterval->addItems({"5", "10", "30", "60", "120", "180", "300"});
    edtInterval->setCurrentText(QStringLiteral("10"));
    lblIntervalMin = new QLabel(QStringLiteral("分钟"), this);
    lblIntervalMin->setObjectName(QStringLiteral("lblIntervalMin"));
    // QLabel has no double-click signal, so the dialog watches the label's events in eventFilter.
    lblIntervalMin->installEventFilter(this);
    auto* person = new QLineEdit(this);
    person->setObjectName(QStringLiteral("edtSynchroPerson"));
    person->setMaxLength(100);
    // A chosen person takes effect in the module at once.
    edtSynchroPerson = new TPickerField(
        person,
        [this, pick = BasicPick('E')](const QString& typed, QString& id, QString& name) {
            // When the pick fails, the module keeps the person it had before.
            if (!pick(typed, id, name))
                return false;
            m_module.SetAppSynchroPersonID(id);
            return true;
        },
        false);
    // Emptying the field involves no pick, so the module's person is cleared here instead.
    connect(person, &QLineEdit::editingFinished, this, [this] {
        if (edtSynchroPerson->Field->text().isEmpty())
            m_module.SetAppSynchroPersonID(QString());
    });
    cbxAutoBillTransfer = check("cbxAutoBillTransfer", QStringLiteral("下载手机版单据后立即过账"));
    cbxSkipClientPriceTracker = check("cbxSkipClientPriceTracker", QStringLiteral("完整同步跳过客户价格跟踪"));
    cbxUpdateUser = check("cbxUpdateUser", QStringLiteral("更新登陆用户信息,手机端必须重新登陆。"));
    dtpStartDate = new QDateEdit(this);
    dtpStartDate->setObjectName(QStringLiteral("dtpStartDate"));
    dtpEndDate = new QDateEdit(this);
    dtpEndDate->setObjectName(QStringLiteral("dtpEndDate"));
    for (QDateEdit* d : {dtpStartDate, dtpEndDate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    sbUploading = button("sbUploading", QStringLiteral("数据上传"));
    sbDownload = button("sbDownload", QStringLiteral("数据下载"));
    sbAllSynchro = button("sbAllSynchro", QStringLiteral("完整同步"));
    btRepairBasic = button("btRepairBasic", QStringLiteral("修正基本信息"));
    btSystemClearAll = button("btSystemClearAll", QStringLiteral("手机系统重建"));
    btCancelRun = button("btCancelRun", QStringLiteral("取消"));
    // Becomes enabled only while run is waiting for a job.
    btCancelRun->setEnabled(false);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);

    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("公司名称"), this), row, 0);
    grid->addWidget(edtCompanyCDB, row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("公司密匙"), this), row, 0);
    grid->addWidget(edtCompanyKey, row, 1, 1, 2);
    grid->addWidget(sbCheckCompanyKey, row++, 3);
    grid->addWidget(cbxAutoSynchro, row, 0, 1, 2);
    grid->addWidget(lblAutoMode, row++, 2, 1, 2);
    grid->addWidget(lblInterval, row, 0);
    grid->addWidget(edtInterval, row, 1);
    grid->addWidget(lblIntervalMin, row++, 2);
    grid->addWidget(new QLabel(QStringLiteral("同步指定用户："), this), row, 0);
    grid->addWidget(person, row++, 1, 1, 3);
    grid->addWidget(cbxAutoBillTransfer, row++, 0, 1, 4);
    grid->addWidget(cbxSkipClientPriceTracker, row++, 0, 1, 4);
    grid->addWidget(cbxUpdateUser, row++, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("单据日期"), this), row, 0);
    grid->addWidget(dtpStartDate, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("结束日期"), this), row, 2);
    grid->addWidget(dtpEndDate, row++, 3);
    auto* runs = new QHBoxLayout;
    for (QPushButton* b : {sbUploading, sbDownload, sbAllSynchro, btCancelRun})
        runs->addWidget(b);
    auto* hints = new QVBoxLayout;
    for (const QString& h : {QStringLiteral("1：第一次使用手机APP需要点击完整同步！"), QStringLiteral("2：基本资料移动或合并需要点击完整同步！"),
                             QStringLiteral("3：电脑数据即时上传，手机数据定时下载。"), QStringLiteral("4：防止多电脑重复同步，请指定同步用户。")})
        hints->addWidget(new QLabel(h, this));
    auto* repair = new QHBoxLayout;
    repair->addWidget(btRepairBasic);
    repair->addWidget(new QLabel(QStringLiteral("商品名称、客户名称不允许有回车字符！"), this));
    auto* clear = new QHBoxLayout;
    clear->addWidget(btSystemClearAll);
    clear->addWidget(new QLabel(QStringLiteral("清空手机版服务器所有数据，请谨慎使用！"), this));
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(runs);
    top->addLayout(hints);
    top->addLayout(repair);
    top->addLayout(clear);
    top->addWidget(ProgressBar1);

    connect(sbCheckCompanyKey, &QPushButton::clicked, this, &TfrmAppServerSynchro::sbCheckCompanyKeyClick);
    connect(sbUploading, &QPushButton::clicked, this, &TfrmAppServerSynchro::sbUploadingClick);
    connect(sbDownload, &QPushButton::clicked, this, &TfrmAppServerSynchro::sbDownloadClick);
    connect(sbAllSynchro, &QPushButton::clicked, this, &TfrmAppServerSynchro::sbAllSynchroClick);
    connect(btSystemClearAll, &QPushButton::clicked, this, &TfrmAppServerSynchro::btSystemClearAllClick);
    connect(btRepairBasic, &QPushButton::clicked, this, &TfrmAppServerSynchro::btRepairBasicClick);
    connect(btCancelRun, &QPushButton::clicked, this, [this] { m_module.CancelRun(); });
    // The boxes use clicked, which Qt emits for user clicks but not for setChecked. Handlers can
    // therefore change a box from code without being called again.
    connect(cbxAutoSynchro, &QCheckBox::clicked, this, &TfrmAppServerSynchro::cbxAutoSynchroClick);
    // Fires on each change of the text, typed or set from code, so a new interval reaches the
    // timer without waiting for the field to lose focus.
    connect(edtInterval, &QComboBox::currentTextChanged, this, &TfrmAppServerSynchro::cbxAutoSynchroClick);
    connect(edtInterval->lineEdit(), &QLineEdit::editingFinished, this, &TfrmAppServerSynchro::edtIntervalExit);
    connect(cbxAutoBillTransfer, &QCheckBox::clicked, this, [this] { m_module.SetAutoBillTransfer(cbxAutoBillTransfer->isChecked()); });
    connect(cbxSkipClientPriceTracker, &QCheckBox::clicked, this,
            [this] { m_module.SkipClientPriceTracker = cbxSkipClientPriceTracker->isChecked(); });

    // Opening: the stored values; a box whose state differs from its design runs its click.
    m_storedCompany = GetAccountSetField(QStringLiteral("CompanyCDB"), QString()).toString().trimmed();
    if (m_storedCompany.isEmpty())
        m_storedCompany = QString::fromUtf8(kDefaultCompanyName);
    // A stored name that differs from the built-in one is added to the list, without creating a
    // duplicate entry.
    if (edtCompanyCDB->findText(m_storedCompany) < 0)
        edtCompanyCDB->addItem(m_storedCompany);
    edtCompanyCDB->setCurrentText(m_storedCompany);
    // Since setChecked emits no clicked signal, the handler is called by hand when the stored
    // state differs from the initial one. The auto-transfer box starts unchecked: a stored "True"
    // checks it and passes true to the module, while "False" changes nothing and makes no call. An
    // empty click is allowed and skipped, as calling an empty std::function would throw.
    const auto setBox = [](QCheckBox* box, bool on, const std::function<void()>& click) {
        const bool designed = box->isChecked();
        box->setChecked(on);
        if (on != designed && click)
            click();
    };
    bool ok = false;
    const int interval = GetSysParam(QStringLiteral("AppDownInterval"), QStringLiteral("10")).trimmed().toInt(&ok);
    {
        // Without the blocker, a changed text would run cbxAutoSynchroClick, which checks the key
        // and resets the timer, while the dialog is still loading. Text that is not a number falls
        // back to 10.
        const QSignalBlocker block(edtInterval);
        edtInterval->setCurrentText(QString::number(ok ? interval : 10));
    }
    // The module must receive the stored ID first, because the picker field is filled from the
    // module on the next line.
    m_module.SetAppSynchroPersonID(GetSysParam(QStringLiteral("AppSynchroPersonID"), QString()).trimmed());
    edtSynchroPerson->Set(m_module.AppSynchroPersonID(), GetSysParam(QStringLiteral("AppSynchroPersonName"), QString()));
    dtpStartDate->setDate(QDate::currentDate().addDays(-31));
    dtpEndDate->setDate(QDate::currentDate());
    // For other values of OemKind the separate upload and download buttons stay hidden, which
    // leaves the full synchro.
    sbUploading->setVisible(OemKind == 1);
    sbDownload->setVisible(OemKind == 1);
    // The interval matters only in mode 1, the one mode in which cbxAutoSynchroClick starts the
    // timer.
    const bool clientMode = m_module.SynchroMode() == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{lblInterval, edtInterval, lblIntervalMin})
        w->setVisible(clientMode);
    lblAutoMode->setText(clientMode ? QStringLiteral("客户端自动同步模式") : QStringLiteral("服务端自动同步模式"));
    // Each step adds 5 and stops at the maximum: from 98 the bar goes to 100, not 103. The
    // callback captures this dialog, so it has to be removed from the module before the dialog is
    // gone.
    m_module.progressStep = [this] { ProgressBar1->setValue(std::min(ProgressBar1->maximum(), ProgressBar1->value() + 5)); };
    setBox(cbxUpdateUser, GetSysParam(QStringLiteral("AppUpdateUser"), QStringLiteral("False")) == QLatin1String("True"), {});
    setBox(cbxAutoBillTransfer, GetSysParam(QStringLiteral("AutoBillTransfer"), QStringLiteral("True")) == QLatin1String("True"),
           [this] { m_module.SetAutoBillTransfer(cbxAutoBillTransfer->isChecked()); });
    setBox(cbxSkipClientPriceTracker,
           GetSysParam(QStringLiteral("SkipClientPriceTracker"), QStringLiteral("False")) == QLatin1String("True"),
           [this] { m_module.SkipClientPriceTracker = cbxSkipClientPriceTracker->isChecked(); });
    // The box starts checked, so only a stored value other than 1 runs the handler, which checks
    // the key and stops the timer. This comes last because the handler reads the interval and
    // person loaded above.
    setBox(cbxAutoSynchro, GetAccountSetField(QStringLiteral("AutoSynchro"), 0).toInt() == 1, [this] { cbxAutoSynchroClick(); });
}

TfrmAppServerSynchro::~TfrmAppServerSynchro()
{
    // The module lives on after the dialog, and a callback left behind would use a destroyed
    // progress bar.
    m_module.progressStep = {};
}

void TfrmAppServerSynchro::say(const QString& text, const QString& caption)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, QStringLiteral("info"));
}

// Returns true only for the answer "myok"; any other answer, including one left empty, counts as
// no.
bool TfrmAppServerSynchro::ask(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myyesno"), answer, QStringLiteral("Question"));
    return answer == QLatin1String("myok");
}

// Runs a job through the module with the other action buttons disabled and returns true if no
// cancel was requested. A cancel that arrives as the job is finishing still counts, because the
// result comes from the module's flag and not from how far the job got.
bool TfrmAppServerSynchro::run(const std::function<void()>& job)
{
    // A request left over from earlier would otherwise cancel the new job at once.
    m_module.ClearCancel();
    // reject and closeEvent read this flag to keep the dialog open while the job is running.
    m_running = true;
    btCancelRun->setEnabled(true);
    for (QPushButton* b : {sbCheckCompanyKey, sbUploading, sbDownload, sbAllSynchro, btRepairBasic, btSystemClearAll})
        b->setEnabled(false);
    m_module.RunAndWait([job] {
        // Cancellation ends the job by exception. It is caught inside the job so that it does not
        // travel through RunAndWait, and the flag read below tells the caller about it.
        try {
            job();
        } catch (const TSyncCancelled&) {
        }
    });
    for (QPushButton* b : {sbCheckCompanyKey, sbUploading, sbDownload, sbAllSynchro, btRepairBasic, btSystemClearAll})
        b->setEnabled(true);
    btCancelRun->setEnabled(false);
    m_running = false;
    // The flag must be read before ClearCancel resets it.
    const bool cancelled = m_module.CancelRequested();
    m_module.ClearCancel();
    if (cancelled)
        say(QStringLiteral("同步已取消！"));
    return !cancelled;
}

// Has the module check its current key against the company name in the box and shows the error
// text on failure. Callers return at once on false. It does not go through run, so the cancel flag
// and the buttons are left untouched.
bool TfrmAppServerSynchro::checkKey()
{
    QString error;
    bool ok = false;
    const QString company = edtCompanyCDB->currentText();
    m_module.RunAndWait([&] { ok = m_module.CheckCompanyKey(company, error); });
    if (!ok)
        say(error);
    return ok;
}

// An empty field means either clearing the key or, if the user declines, checking the one already
// set. A typed key is handed to the module first, because checkKey passes only the company name.
void TfrmAppServerSynchro::sbCheckCompanyKeyClick()
{
    const QString key = edtCompanyKey->text().trimmed();
    if (key.isEmpty()) {
        if (ask(QStringLiteral("确定是否要清空公司密匙？"))) {
            m_module.SetCompanyKey(QString());
            m_storedCompany = QString::fromUtf8(kDefaultCompanyName);
            m_module.SetAccountSetCloud(m_storedCompany, cbxAutoSynchro->isChecked());
            edtCompanyCDB->setCurrentText(m_storedCompany);
            say(QStringLiteral("已清空公司密匙!"), QStringLiteral("成功"));
            return;
        }
        // No: the stored key is checked.
    } else if (m_module.SetCompanyKey(key) < 0) {
        say(QStringLiteral("校检公司密匙失败，请录入正确的公司密匙!"));
        return;
    }
    // The typed key is already with the module, so it is not left in the field, whatever the check
    // below returns.
    edtCompanyKey->clear();
    if (!checkKey())
        return;
    const QString company = edtCompanyCDB->currentText().trimmed();
    // m_storedCompany changes only after a successful check. saveSettings writes this member
    // rather than the box text, so a name that was typed but never checked is not saved.
    m_storedCompany = company.isEmpty() ? QString::fromUtf8(kDefaultCompanyName) : company;
    m_module.SetAccountSetCloud(m_storedCompany, cbxAutoSynchro->isChecked());
    if (edtCompanyCDB->findText(m_storedCompany) < 0)
        edtCompanyCDB->addItem(m_storedCompany);
    say(QStringLiteral("校检公司密匙成功!"), QStringLiteral("成功"));
}

void TfrmAppServerSynchro::sbUploadingClick()
{
    if (!checkKey())
        return;
    const bool users = cbxUpdateUser->isChecked();
    const QString end = dtpEndDate->date().toString(QStringLiteral("yyyy-MM-dd")), start = dtpStartDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    // UploadAllData takes the end date before the start date. The widgets are read beforehand, so
    // the job works with plain values.
    const bool done = run([&] { m_module.UploadAllData(users, end, start); });
    // Written after a cancelled run as well as a completed one.
    SetSysParam(QStringLiteral("AllowAutoSynchro"), QStringLiteral("False"), QString());
    if (done)
        say(QStringLiteral("数据上传成功！"));
}

void TfrmAppServerSynchro::sbDownloadClick()
{
    if (!checkKey())
        return;
    bool ok = false;
    // The job writes to a local variable by reference, which relies on RunAndWait returning only
    // once the job has ended.
    const bool done = run([&] { ok = m_module.DownloadBills(); });
    SetSysParam(QStringLiteral("AllowAutoSynchro"), QStringLiteral("False"), QString());
    // Success needs both: the run was not cancelled and DownloadBills returned true.
    if (done && ok) {
        ProgressBar1->setValue(ProgressBar1->maximum());
        say(QStringLiteral("数据接收成功！"));
    }
}

void TfrmAppServerSynchro::sbAllSynchroClick()
{
    if (!SysOption(kOptionUniqueCodes)) {
        say(kOptionMessage);
        return;
    }
    if (!ask(QStringLiteral("完整同步，根据数据量大小1分钟到1小时不等，建议1周或1月同步一次,确定开始同步？")))
        return;
    QElapsedTimer clock;
    // Starts after the question, so the user's thinking time is not counted, but the key check is.
    clock.start();
    if (!checkKey())
        return;
    // The progress callback only ever adds, so a bar left full by an earlier run has to be reset
    // here.
    ProgressBar1->setValue(ProgressBar1->minimum());
    const bool users = cbxUpdateUser->isChecked();
    const QString end = dtpEndDate->date().toString(QStringLiteral("yyyy-MM-dd")), start = dtpStartDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    // Set just for this run. Since run absorbs the cancel exception, the reset below is also
    // reached after a cancelled synchro.
    m_module.FullSynchro = true;
    const bool done = run([&] {
        // Phone data is fetched before local data is sent. A cancel exception during the download
        // skips the upload.
        m_module.DownloadBills();
        m_module.UploadAllData(users, end, start);
    });
    m_module.FullSynchro = false;
    SetSysParam(QStringLiteral("AllowAutoSynchro"), QStringLiteral("False"), QString());
    if (!done)
        return;
    ProgressBar1->setValue(ProgressBar1->maximum());
    // Converts milliseconds to minutes with four decimals: 90500 ms is 1.50833 minutes, scaled to
    // 15083.3, rounded to 15083 and shown as 1.5083.
    const double minutes = std::round(double(clock.elapsed()) / 60000.0 * 10000.0) / 10000.0;
    say(QStringLiteral("数据同步完成，耗时[") + QString::number(minutes, 'g', 12) + QStringLiteral("]分钟！"));
}

void TfrmAppServerSynchro::btSystemClearAllClick()
{
    // The right is checked first, then the key, and the user is asked last, so the question
    // appears only when the clearing could really go ahead.
    if (!CheckRight(kRightClearCloud, 1, true))
        return;
    if (!checkKey())
        return;
    if (!ask(QStringLiteral("确定是否要清空手机版服务器所有数据？")))
        return;
    QString error;
    if (run([&] { m_module.ClearAllData(error); }))
        say(QStringLiteral("清空手机版服务器所有数据完成！"));
}

void TfrmAppServerSynchro::btRepairBasicClick()
{
    // Each statement has its own try block, so one that fails does not keep the following ones
    // from running.
    for (const QString& sql : repairStatements()) {
        try {
            SrvPrepareSQL(sql);
        } catch (const std::exception&) {
        }
    }
    say(QStringLiteral("修复完成，点同步后请检查数据是否上传成功！"));
}

// Applies the box, interval and person to the module's timer and stores the choice. It serves both
// box clicks and interval changes. If the key check fails, the timer and the stored choice stay as
// they were.
void TfrmAppServerSynchro::cbxAutoSynchroClick()
{
    if (!SysOption(kOptionUniqueCodes) && cbxAutoSynchro->isChecked()) {
        cbxAutoSynchro->setChecked(false);
        // The second call finds the box unchecked and passes this test, so the recursion is one
        // level deep. It stops the timer and stores the off state before the message appears.
        cbxAutoSynchroClick();
        say(kOptionMessage);
        return;
    }
    if (!checkKey())
        return;
    QTimer* timer = m_module.AppSynchroTimer();
    // The timer counts in milliseconds: "10" becomes 600000.
    timer->setInterval(edtInterval->currentText().trimmed().toInt() * 60000);
    const QString person = m_module.AppSynchroPersonID();
    // The timer runs only in mode 1 and only for the named person, or for anyone if none is named.
    // On another user's computer the box can therefore be checked while the timer is stopped.
    const bool on = cbxAutoSynchro->isChecked() && m_module.SynchroMode() == 1 && (person.isEmpty() || person == GetUserID());
    if (on)
        timer->start();
    else
        timer->stop();
    m_module.SetAutoSynchro(cbxAutoSynchro->isChecked());
}

void TfrmAppServerSynchro::edtIntervalExit()
{
    // Text that is not a number converts to 0 and is treated as too small, so both "abc" and "3"
    // become "5". Setting the text also triggers cbxAutoSynchroClick, which passes the new
    // interval to the timer.
    if (edtInterval->currentText().trimmed().toInt() >= kFloorMinutes)
        return;
    edtInterval->setCurrentText(QString::number(kFloorMinutes));
    say(QStringLiteral("间隔时间会影响软件操作速度，系统最低允许为10分钟！"));
}

void TfrmAppServerSynchro::lblIntervalMinDblClick()
{
    say(QStringLiteral("内部专用。开启30秒循环同步模式！"));
    // Starts the timer every 30 seconds without looking at the box or the person. The label is
    // visible only in mode 1, and the next cbxAutoSynchroClick that passes the key check restores
    // the normal interval.
    QTimer* timer = m_module.AppSynchroTimer();
    timer->stop();
    timer->setInterval(30000);
    timer->start();
}

bool TfrmAppServerSynchro::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == lblIntervalMin && e->type() == QEvent::MouseButtonDblClick) {
        lblIntervalMinDblClick();
        // Returning true consumes the double-click; other events continue to QDialog.
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmAppServerSynchro::saveSettings()
{
    // A close event saves and then calls QDialog::closeEvent, which calls reject on a visible
    // dialog and so leads here again. The flag keeps the settings from being written twice.
    if (m_saved)
        return;
    m_saved = true;
    m_module.SetAccountSetCloud(m_storedCompany, cbxAutoSynchro->isChecked());
    m_module.SetAutoSynchro(cbxAutoSynchro->isChecked());
    SetSysParam(QStringLiteral("AppUpdateUser"), trueFalse(cbxUpdateUser->isChecked()), QStringLiteral("更新登陆用户信息"));
    SetSysParam(QStringLiteral("AutoBillTransfer"), trueFalse(cbxAutoBillTransfer->isChecked()), QStringLiteral("下载手机版单据后立即过账"));
    SetSysParam(QStringLiteral("SkipClientPriceTracker"), trueFalse(cbxSkipClientPriceTracker->isChecked()),
                QStringLiteral("完整同步跳过客户价格跟踪"));
    m_module.SetAutoBillTransfer(cbxAutoBillTransfer->isChecked());
    // The dialog never stores an interval below the floor the timer keeps.
    if (edtInterval->currentText().trimmed().toInt() < kFloorMinutes)
        edtInterval->setCurrentText(QString::number(kFloorMinutes));
    SetSysParam(QStringLiteral("AppDownInterval"), edtInterval->currentText().trimmed(), QStringLiteral("自动下载间隔"));
    // An empty field clears the person and a picked one supplies its ID. Text without an ID leaves
    // the module's person alone. The ID stored below is read back from the module, so this has to
    // come first.
    if (edtSynchroPerson->Field->text().isEmpty())
        m_module.SetAppSynchroPersonID(QString());
    else if (!edtSynchroPerson->ID.isEmpty())
        m_module.SetAppSynchroPersonID(edtSynchroPerson->ID);
    SetSysParam(QStringLiteral("AppSynchroPersonID"), m_module.AppSynchroPersonID(), QStringLiteral("同步指定用户ID"));
    SetSysParam(QStringLiteral("AppSynchroPersonName"), edtSynchroPerson->Field->text(), QStringLiteral("同步指定用户"));
    LoadSysParams();
    m_module.progressStep = {};
}

void TfrmAppServerSynchro::reject()
{
    // Closing waits for a manual run: it is asked to stop first.
    if (m_running) {
        m_module.CancelRun();
        return;
    }
    saveSettings();
    QDialog::reject();
}

void TfrmAppServerSynchro::closeEvent(QCloseEvent* e)
{
    // The window stays open and only a cancel is requested; the user closes it again once the run
    // has ended.
    if (m_running) {
        m_module.CancelRun();
        e->ignore();
        return;
    }
    saveSettings();
    QDialog::closeEvent(e);
}

void ShowAppServerSynchro()
{
    // The dialog lives on the stack for one modal session, while the module it refers to exists
    // independently of it.
    TfrmAppServerSynchro dialog(DataSynchroServer());
    ExecModal(dialog);
}

} // namespace ycb::cloud
