/*
 * Connects the program to things outside it: the supervision and barcode payment libraries, the
 * desktop calculator, an SQL Server connector and the published drug database. The process-wide
 * Drivers object holds the current implementation of each; the two libraries are created at first
 * use from the client settings, as a real or a simulated one, unless a Set function supplied one
 * before. The supervision library stays loaded between calls, while the payment library is loaded
 * and unloaded around each payment or refund. Outcomes mostly reach the caller as a bool, with the
 * payment, calculator and drug code functions also prompting the user.
 */
#include "core/lookup/OutsideLibraries.h"

#include "core/lookup/LookupSql.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/Prompt.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLibrary>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QSet>
#include <QtCore/QStandardPaths>
#include <QtCore/QStringDecoder>
#include <QtCore/QStringEncoder>

#include <signal.h>
#include <vector>

namespace ycb {

namespace {

const QString kLibrarySection = QStringLiteral("Library");

QByteArray toGbk(const QString& text)
{
    QStringEncoder gbk("GBK");
    return gbk.encode(text);
}

// A null pointer from a library gives an empty string. Otherwise the bytes up to the terminating
// zero are copied and decoded, so the result does not depend on the library's memory.
QString fromGbk(const char* bytes)
{
    QStringDecoder gbk("GBK");
    return bytes ? gbk.decode(QByteArray(bytes)) : QString();
}

// Where a vendor library is configured: empty for the default name, "simulated" for the
// simulated device.
QString configuredLibrary(const char* key)
{
    // Settings that cannot be read count as not set, which selects the default library name.
    try {
        return ReadClientIni(QLatin1String(key), QString(), kLibrarySection).trimmed();
    } catch (const std::exception&) {
        return {};
    }
}

bool isSimulated(const QString& setting)
{
    return setting.compare(QLatin1String("simulated"), Qt::CaseInsensitive) == 0;
}

// flgsplib with the entry points FL_Init, FL_InitServer, FL_Command and FL_GetError.
class SharedSuperviseLibrary : public TSuperviseLibrary {
public:
    explicit SharedSuperviseLibrary(QString path) : m_lib(path.isEmpty() ? QStringLiteral("flgsplib") : path) {}
    bool Load() override
    {
        // m_command doubles as the mark of a finished load: it stays set only when all four entry
        // points were found, so a repeated call neither resolves nor initialises again.
        if (m_command)
            return true;
        if (!m_lib.load())
            return false;
        m_init = reinterpret_cast<InitFn>(m_lib.resolve("FL_Init"));
        m_initServer = reinterpret_cast<InitServerFn>(m_lib.resolve("FL_InitServer"));
        m_command = reinterpret_cast<CommandFn>(m_lib.resolve("FL_Command"));
        m_error = reinterpret_cast<ErrorFn>(m_lib.resolve("FL_GetError"));
        if (!m_init || !m_initServer || !m_command || !m_error) {
            // Clears the mark again, since FL_Command may have been found while another entry
            // point was not; the next Load then starts over instead of reporting success.
            m_command = nullptr;
            m_lib.unload();
            return false;
        }
        m_init();
        return true;
    }
    // Needs a successful Load, as do Command and LastError: the function pointers are called
    // unchecked. The temporary GBK bytes live until the end of the full expression, thus through
    // the library call.
    void InitServer(const QString& host, int port) override { m_initServer(toGbk(host).constData(), port); }
    int Command(const QString& command, const QString& data, QString& reply, int size) override
    {
        // Zero-filled and one byte longer than the size told to the library, so the text is
        // terminated even when all `size` bytes are written. qMax keeps the allocation valid for a
        // zero or negative size.
        std::vector<char> buffer(size_t(qMax(size, 1)) + 1, '\0');
        const int r = m_command(toGbk(command).constData(), toGbk(data).constData(), buffer.data(), size);
        reply = fromGbk(buffer.data());
        return r;
    }
    QString LastError(int size) override
    {
        std::vector<char> buffer(size_t(qMax(size, 1)) + 1, '\0');
        m_error(buffer.data(), size);
        return fromGbk(buffer.data());
    }

private:
    using InitFn = int (*)();
    using InitServerFn = int (*)(const char*, int);
    using CommandFn = int (*)(const char*, const char*, char*, int);
    using ErrorFn = int (*)(char*, int);
    QLibrary m_lib;
    InitFn m_init = nullptr;
    InitServerFn m_initServer = nullptr;
    CommandFn m_command = nullptr;
    ErrorFn m_error = nullptr;
};

// Stands in for the supervision library without loading anything. Command "FAIL" returns 1 and
// leaves a text for LastError, which lets the failure path of CallSuperviseBureau be run; other
// commands return 0, with "OK:" and the command name as the usual reply.
class SimulatedSuperviseLibrary : public TSuperviseLibrary {
public:
    bool Load() override { return true; }
    void InitServer(const QString& host, int port) override { m_server = host + QLatin1Char(':') + QString::number(port); }
    int Command(const QString& command, const QString& data, QString& reply, int size) override
    {
        if (command == QLatin1String("FAIL")) {
            m_error = QStringLiteral("模拟的监管服务拒绝了命令");
            return 1;
        }
        // The upload of in/out bills answers as the platform does: code 100 for a document.
        if (command == QLatin1String("uploadInOutBillInfo")) {
            // Only the presence of both markers in the data is tested. A rejected document still
            // returns 0, because the call itself worked; the refusal is carried by retCode 101 in
            // the reply.
            const bool document = data.contains(QLatin1String("fileContent")) && data.contains(QLatin1String("<Document"));
            reply = QString::fromUtf8(document ? R"({"retCode":100,"retMessage":"上传成功"})" : R"({"retCode":101,"retMessage":"文件格式错误"})")
                        .left(size);
            return 0;
        }
        reply = (QStringLiteral("OK:") + command).left(size);
        return 0;
    }
    QString LastError(int size) override { return m_error.left(size); }

private:
    QString m_server, m_error;
};

// BstPaydll in the program folder with CodeBarPay and CancelPay.
class SharedBarcodePayLibrary : public TBarcodePayLibrary {
public:
    explicit SharedBarcodePayLibrary(QString path)
        : m_lib(path.isEmpty() ? QDir(GetExePath()).filePath(QStringLiteral("BstPaydll")) : path)
    {
    }
    bool Load() override
    {
        if (!m_lib.load())
            return false;
        // Resolved anew on each Load, because Unload clears both pointers. CodeBarPay and
        // CancelPay call them unchecked and so may run only between a successful Load and Unload.
        m_pay = reinterpret_cast<Pay>(m_lib.resolve("CodeBarPay"));
        m_cancel = reinterpret_cast<Cancel>(m_lib.resolve("CancelPay"));
        return m_pay && m_cancel;
    }
    QString CodeBarPay(const QString& payCode, const QString& extra, qint64 cents, int flag) override
    {
        // The returned text is decoded into a QString of its own here, so the caller can still use
        // it after Unload.
        return fromGbk(m_pay(toGbk(payCode).constData(), toGbk(extra).constData(), int(cents), flag));
    }
    int CancelPay(const QString& payNumber, qint64 cents) override
    {
        return m_cancel(toGbk(payNumber).constData(), int(cents));
    }
    void Unload() override
    {
        // The pointers lead into the library's code and would dangle once it is unloaded.
        m_pay = nullptr;
        m_cancel = nullptr;
        m_lib.unload();
    }

private:
    using Pay = const char* (*)(const char*, const char*, int, int);
    using Cancel = int (*)(const char*, int);
    QLibrary m_lib;
    Pay m_pay = nullptr;
    Cancel m_cancel = nullptr;
};

// Imitates the payment service in memory. A blank code gives an empty reply, a code starting with
// 0 or an amount of zero or less gives an error text, and anything else gives an order number that
// CancelPay accepts later.
class SimulatedBarcodePayLibrary : public TBarcodePayLibrary {
public:
    bool Load() override { return true; }
    QString CodeBarPay(const QString& payCode, const QString&, qint64 cents, int) override
    {
        if (payCode.trimmed().isEmpty())
            return {};
        if (payCode.startsWith(u'0') || cents <= 0)
            return QStringLiteral("付款码无效");
        // W and 18 digits make 19 characters, exactly the least length PayByBarCode takes for a
        // successful order.
        QString number = QStringLiteral("W");
        for (int i = 0; i < 18; ++i)
            number += QChar(u'0' + QRandomGenerator::global()->bounded(10));
        paid().insert(number);
        return number;
    }
    // Removing the number makes a refund work once: a second one for the same order, or one for an
    // unknown number, returns 0.
    int CancelPay(const QString& payNumber, qint64) override { return paid().remove(payNumber) ? 1 : 0; }
    void Unload() override {}

private:
    // Kept across loads, as a payment service keeps its orders.
    static QSet<QString>& paid()
    {
        static QSet<QString> numbers;
        return numbers;
    }
};

// State shared by all functions below. A null library pointer means "not created yet", an empty
// launcher means the desktop calculators are searched, and an empty connector means no SQL Server
// client is available.
struct Drivers {
    std::unique_ptr<TSuperviseLibrary> supervise;
    bool superviseLoaded = false;
    std::unique_ptr<TBarcodePayLibrary> pay;
    TCalculatorLauncher launch;
    qint64 calculatorPid = 0;
    QString calculatorPath; // of the calculator started, when found on the PATH
    TSqlServerConnector sqlServer;
};

Drivers& drivers()
{
    static Drivers d;
    return d;
}

TSuperviseLibrary& superviseLibrary()
{
    Drivers& d = drivers();
    // The setting is read only when no library is held. A changed setting therefore has no effect
    // until SetSuperviseLibrary is given a null pointer, after which the next use creates the
    // library anew.
    if (!d.supervise) {
        const QString setting = configuredLibrary("SuperviseLibrary");
        if (isSimulated(setting))
            d.supervise = CreateSimulatedSuperviseLibrary();
        else
            d.supervise = std::make_unique<SharedSuperviseLibrary>(setting);
    }
    return *d.supervise;
}

TBarcodePayLibrary& payLibrary()
{
    Drivers& d = drivers();
    // As with the supervision library, one supplied through SetBarcodePayLibrary wins over the
    // setting, which is then not read.
    if (!d.pay) {
        const QString setting = configuredLibrary("BarcodePayLibrary");
        if (isSimulated(setting))
            d.pay = CreateSimulatedBarcodePayLibrary();
        else
            d.pay = std::make_unique<SharedBarcodePayLibrary>(setting);
    }
    return *d.pay;
}

qint64 cents(double amount)
{
    return qint64(amount * 100);
}

// The desktop calculators looked for on the PATH, in this order.
constexpr const char* kCalculators[] = {"gnome-calculator", "kcalc", "galculator", "qalculate-gtk", "mate-calc", "xcalc"};

// Those that keep one window per desktop: started again, they show the running one.
bool showsItsRunningWindow(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name == QLatin1String("gnome-calculator") || name == QLatin1String("qalculate-gtk") || name == QLatin1String("mate-calc");
}

// The first calculator found started; its process ID (0 when none started) and its path.
qint64 launchDesktopCalculator(QString* started)
{
    for (const char* program : kCalculators) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(program));
        qint64 pid = 0;
        // A program that is installed but does not start is passed over and the next one tried;
        // `started` is written only on success.
        if (!path.isEmpty() && QProcess::startDetached(path, {}, QString(), &pid)) {
            *started = path;
            return pid;
        }
    }
    return 0;
}

// A process that ended but was not yet reaped (a zombie) counts as gone.
bool processAlive(qint64 pid)
{
    // Signal 0 delivers nothing and only tests whether the process can be signalled. IDs of zero
    // or less are kept out because kill would take them for process groups; 0 is also the value
    // for "none started".
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
        return false;
    // kill succeeds for a zombie as well, so the state letter is read too. If the file cannot be
    // opened, the answer from kill stands.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // In a line such as "4242 (xcalc) S 1" the name in parentheses may itself hold spaces or
    // parentheses, so the last one is searched. The state letter follows two characters later,
    // here S.
    const qsizetype end = line.lastIndexOf(')');
    return end < 0 || line.mid(end + 2, 1) != "Z";
}

// The window of a running process brought to the front by the desktop's window tools (xdotool,
// else wmctrl); false when neither is installed or the process shows no window.
bool raiseWindowOf(qint64 pid)
{
    // Runs a tool to its end and reports true only for a normal exit with code 0. The wait is
    // limited to 5 seconds, after which the tool is killed, so a hanging tool cannot block the
    // program for good.
    const auto run = [](const QString& program, const QStringList& args, QByteArray* out = nullptr) {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished(1000);
            return false;
        }
        if (out)
            *out = p.readAllStandardOutput();
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    const QString pidText = QString::number(pid);
    // Where xdotool is installed its result is final; wmctrl is tried only where it is absent.
    if (const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool")); !xdotool.isEmpty())
        return run(xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pidText,
                             QStringLiteral("windowactivate")});
    const QString wmctrl = QStandardPaths::findExecutable(QStringLiteral("wmctrl"));
    QByteArray windows;
    if (wmctrl.isEmpty() || !run(wmctrl, {QStringLiteral("-lp")}, &windows))
        return false;
    // Each line: window id, desktop, process id, host, title.
    for (const QByteArray& line : windows.split('\n')) {
        // simplified() reduces runs of blanks to one, without which the padded columns would split
        // into empty fields. In "0x03a00007 0 4242 host title", f[0] is the window to activate and
        // f[2] the process compared.
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() > 2 && f[2] == pidText.toLatin1())
            return run(wmctrl, {QStringLiteral("-i"), QStringLiteral("-a"), QString::fromLatin1(f[0])});
    }
    return false;
}

} // namespace

// Keeps to one calculator: while the one started earlier still runs, its window is raised, and
// only otherwise is a new one started. The user is told when none could be started.
void RunCalculator()
{
    Drivers& d = drivers();
    if (processAlive(d.calculatorPid)) {
        // If the window cannot be raised, only a calculator known to show its running window is
        // started again; for others a second start would open a second window. With a custom
        // launcher the path is empty, so nothing more happens.
        if (raiseWindowOf(d.calculatorPid) || !showsItsRunningWindow(d.calculatorPath))
            return;
        // The process ID is not taken over: the first process keeps the window and remains the one
        // to check next time.
        QProcess::startDetached(d.calculatorPath, {});
        return;
    }
    d.calculatorPath.clear();
    // The path was cleared just before because a custom launcher reports only an ID; a path from
    // an earlier start would otherwise be paired with the wrong process.
    d.calculatorPid = d.launch ? d.launch() : launchDesktopCalculator(&d.calculatorPath);
    if (d.calculatorPid > 0)
        return;
    QStringList names;
    for (const char* program : kCalculators)
        names << QLatin1String(program);
    PromptMessage(QStringLiteral("错误"),
                  QStringLiteral("没有找到桌面计算器：请安装 %1 中的一个。").arg(names.join(QStringLiteral("、"))),
                  QStringLiteral("myok"), QStringLiteral("stop"));
}

void SetCalculatorLauncher(TCalculatorLauncher launch)
{
    drivers().launch = std::move(launch);
    // Forgets the calculator already started, so the next RunCalculator uses the new launcher
    // instead of raising the old window.
    drivers().calculatorPid = 0;
}

std::unique_ptr<TSuperviseLibrary> CreateSimulatedSuperviseLibrary()
{
    return std::make_unique<SimulatedSuperviseLibrary>();
}

std::unique_ptr<TBarcodePayLibrary> CreateSimulatedBarcodePayLibrary()
{
    return std::make_unique<SimulatedBarcodePayLibrary>();
}

void SetSuperviseLibrary(std::unique_ptr<TSuperviseLibrary> library)
{
    drivers().supervise = std::move(library);
    // The flag belongs to the library just replaced. Left set, it would let commands reach the new
    // one before its Load.
    drivers().superviseLoaded = false;
}

void SetBarcodePayLibrary(std::unique_ptr<TBarcodePayLibrary> library)
{
    drivers().pay = std::move(library);
}

// Only success is remembered; after a failure the next call tries to load again.
bool LoadSuperviseLibrary()
{
    Drivers& d = drivers();
    if (!d.superviseLoaded)
        d.superviseLoaded = superviseLibrary().Load();
    return d.superviseLoaded;
}

// Returns true when the library answers 0, with its answer in `reply`. On a refused command
// `reply` holds 失败: and the library's error text; when loading fails or an exception occurs, it
// keeps the caller's value, which tells the two kinds of failure apart.
bool CallSuperviseBureau(const QString& command, const QString& data, int bufferSize, QString& reply)
{
    try {
        if (!LoadSuperviseLibrary())
            return false;
        TSuperviseLibrary& lib = superviseLibrary();
        // Host and port are read and passed on before each command, so changed parameters apply
        // without reloading the library. A port that is not a number becomes 0.
        lib.InitServer(GetSysParam(QStringLiteral("SpuerviseBureauIP"), QString()),
                       GetSysParam(QStringLiteral("SpuerviseBureauPort"), QString()).trimmed().toInt());
        QString answer;
        if (lib.Command(command, data, answer, bufferSize) != 0) {
            reply = QStringLiteral("失败:") + lib.LastError(100);
            return false;
        }
        reply = answer;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// `payNumber` is written only on success. Each return after a successful Load comes after Unload,
// so the library is not kept between payments.
bool PayByBarCode(const QString& payCode, QString& payNumber, double amount)
{
    TBarcodePayLibrary& lib = payLibrary();
    if (!lib.Load())
        return false;
    const QString reply = lib.CodeBarPay(payCode, QString(), cents(amount), 0);
    lib.Unload();
    // Order number and error text come back through the same string, so success is judged by its
    // form: at least 19 characters, starting with W or A. Any other text is shown as the error,
    // and a blank reply returns false without a message.
    if (reply.size() >= 19 && (reply.startsWith(u'W') || reply.startsWith(u'A'))) {
        PromptMessage(QStringLiteral("提示"), QStringLiteral("订单支付成功:") + reply, QStringLiteral("myok"));
        payNumber = reply;
        return true;
    }
    if (!reply.trimmed().isEmpty())
        PromptMessage(QStringLiteral("提示"), QStringLiteral("订单支付失败,错误信息:") + reply, QStringLiteral("myok"));
    return false;
}

bool RefundBarCodePay(const QString& payNumber, double amount)
{
    TBarcodePayLibrary& lib = payLibrary();
    if (!lib.Load())
        return false;
    const int result = lib.CancelPay(payNumber, cents(amount));
    lib.Unload();
    // Only 1 means refunded. A failure is reported to the user only when there is a payment number
    // to name.
    if (result == 1) {
        PromptMessage(QStringLiteral("提示"), QStringLiteral("支付单号:") + payNumber + QStringLiteral(" 退款成功！"),
                      QStringLiteral("myok"));
        return true;
    }
    if (!payNumber.trimmed().isEmpty())
        PromptMessage(QStringLiteral("提示"), QStringLiteral("支付单号:") + payNumber + QStringLiteral(" 退款失败！"),
                      QStringLiteral("myok"));
    return false;
}

void SetSqlServerConnector(TSqlServerConnector connector)
{
    drivers().sqlServer = std::move(connector);
}

bool TestSqlServerConnection(int mode, const QString& server, const QString& database, const QString& userName,
                             const QString& password, QString& error)
{
    const TSqlServerConnector& connect = drivers().sqlServer;
    // An empty std::function would throw when called, so a missing connector is answered with a
    // message naming the database.
    if (!connect) {
        error = QStringLiteral("没有安装 SQL Server 客户端，不能连接数据库 %1。").arg(database);
        return false;
    }
    try {
        // The connector fills `error` itself when it returns false; an exception from it is turned
        // into the same form, so callers handle one kind of failure.
        return connect({mode, server, database, userName, password}, error);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        return false;
    }
}

// Fills the goods table AAAAAFT from the published drug database: drops an outdated copy, has the
// server provide the database, asks for confirmation, then rebuilds the dosage form classes and
// updates herbal pieces and drugs. Exceptions are caught only in the first two steps; one raised
// by a later statement reaches the caller, with the earlier statements already sent.
bool MatchInsuranceDrugCodes()
{
    const QString db = QStringLiteral("[医保药品公布数据].[dbo].");
    try {
        QString version;
        lookup::queryFirstRow(QStringLiteral("SELECT * from ") + db + QStringLiteral("[DBVersion]"),
                              [&](TClientDataSet& ds) { version = lookup::fieldText(ds, QStringLiteral("Version")); });
        // Versions compare as text, which follows date order for the year-month-day form with
        // leading zeros: "2020-12-01" is below "2021-08-16" and leads to the drop. An empty
        // version, from a missing row or field, drops nothing.
        if (!version.isEmpty() && version < QLatin1String("2021-08-16"))
            SrvPrepareSQL(QStringLiteral("drop database [医保药品公布数据]"));
    } catch (const std::exception&) {
        // An old or missing copy is attached afresh below.
    }
    try {
        const int r = ResultCode(CallServer(3394, {QStringLiteral("DATA"), QStringLiteral("医保药品公布数据"), 0}));
        // Thrown into the handler below, so a negative result and a failed call end in the same
        // message.
        if (r < 0)
            throw ServerCallError("the published drug database is not installed on the server");
    } catch (const std::exception& e) {
        PromptMessage(QStringLiteral("错误"),
                      QStringLiteral("初始化医保药品公布数据失败！%1错误信息： %2 ").arg(QStringLiteral("\r\n"), QString::fromUtf8(e.what())),
                      QStringLiteral("myok"), QStringLiteral("stop"));
        return false;
    }
    // Asked before the first change to the program's own tables. Any answer other than myok ends
    // with false, the same value a failure gives.
    if (PromptMessage(QStringLiteral("医保药品批量对码"), QStringLiteral("通过药品批准文号自动更新药品医保代码，确定要批量更新所有药品？"),
                      QStringLiteral("myokcancel"), QStringLiteral("j"))
        != QLatin1String("myok"))
        return false;

    // Dosage forms become classes 90000n under ParentIndexID 99. The published database stays as
    // published: a drug's class is looked up by its form when the goods are updated.
    SrvPrepareSQL(QStringLiteral("DELETE FROM AAAACCD WHERE ParentIndexID = 99\r\n"
                                 "SELECT IDENTITY(int, 1, 1) AS RowNo, F.注册剂型 INTO #DrugForms FROM "
                                 "(SELECT DISTINCT 注册剂型 FROM %1[药品总表] WHERE ISNULL(注册剂型, '') <> '') F\r\n"
                                 "INSERT INTO AAAACCD(ParentIndexID, SelfID, CodeName, ParentID, NodeIndex, ShortName, LongName) "
                                 "SELECT 99, '90000' + CAST(RowNo AS varchar(10)), '90000' + CAST(RowNo AS varchar(10)), '00000', 1, "
                                 "注册剂型, 注册剂型 FROM #DrugForms\r\n"
                                 "DROP TABLE #DrugForms")
                      .arg(db));
    // Herbal pieces by name.
    QStringList herbal{QStringLiteral("TrueCode = ISNULL(B.中药饮片代码, '')"), QStringLiteral("AliasName = ISNULL(B.药材名称, '')")};
    // The order matters: entry i is written to CustomField i + 1, so 炮制方法 goes to CustomField1 and
    // 标准名称 to CustomField10. Moving an entry would put its text in another goods field.
    const char16_t* herbalFields[] = {u"炮制方法", u"功效分类", u"药材科（族）来源", u"药材种来源", u"药用部位",
                                      u"性味与归经", u"功能与主治", u"用法与用量", u"医保支付政策", u"标准名称"};
    for (int i = 0; i < 10; ++i)
        herbal << QStringLiteral("CustomField%1 = ISNULL(B.[%2], '')").arg(i + 1).arg(QString::fromUtf16(herbalFields[i]));
    // The inner join changes only goods whose LongName equals a published name exactly; others
    // keep their values.
    SrvPrepareSQL(QStringLiteral("UPDATE A SET %1 FROM AAAAAFT A INNER JOIN %2[中药饮片] B ON A.LongName = B.中药饮片名称")
                      .arg(herbal.join(QStringLiteral(", ")), db));
    // Drugs by permit number, without and then with the prefix 国药准字.
    const QString drugSet = QStringLiteral(
        "TrueCode = ISNULL(B.药品代码, ''), LongName = ISNULL(B.注册名称, ''), Manufacture = ISNULL(B.药品企业, ''), "
        "LatinName = ISNULL(B.药品本位码, ''), STANDARD = ISNULL(B.实际规格, ''), PackageStd = ISNULL(B.包装材质, ''), "
        "MinPrepareUnit = ISNULL(B.最小制剂单位, ''), AliasName = ISNULL(B.医保药品名称, ''), "
        "DrugTypeID = ISNULL((SELECT C.SelfID FROM AAAACCD C WHERE C.ParentIndexID = 99 AND C.LongName = B.注册剂型), '')");
    // A package quantity must agree only where the goods record has one; null or 0 accepts any
    // published package.
    const QString matchPackage = QStringLiteral(" AND (A.MinPackageQty = B.最小包装数量 OR ISNULL(A.MinPackageQty, 0) = 0)");
    // Covers goods whose permit number was entered without the prefix: a published 国药准字H1 is
    // compared as H1. The next statement compares the published number unchanged. Both look up
    // DrugTypeID among the ParentIndexID 99 classes, so these must have been rebuilt before.
    const int withoutPrefix = SrvPrepareSQL(
        QStringLiteral("UPDATE A SET %1 FROM AAAAAFT A INNER JOIN %2[药品总表] B ON A.PermitCode = REPLACE(B.批准文号, '国药准字', '')%3")
            .arg(drugSet, db, matchPackage));
    const int asIs = SrvPrepareSQL(QStringLiteral("UPDATE A SET %1 FROM AAAAAFT A INNER JOIN %2[药品总表] B ON A.PermitCode = B.批准文号%3")
                                       .arg(drugSet, db, matchPackage));
    // Either way of writing the permit number may be the one in use, so the match fails only when
    // both statements return a negative result.
    if (withoutPrefix < 0 && asIs < 0) {
        PromptMessage(QStringLiteral("提示"), QStringLiteral("医保药品批量对码失败，影响0行，请检查药品批准文号是否正确录入！"),
                      QStringLiteral("myok"), QStringLiteral("j"));
        return false;
    }
    PromptMessage(QStringLiteral("提示"),
                  QStringLiteral("医保药品批量对码完成，请到药品资料中检查医保代码！\r\n中药饮片使用名称匹配，所以名称必须唯一才能对码,"
                                 "对码为空的请手工处理。"),
                  QStringLiteral("myok"), QStringLiteral("j"));
    return true;
}

} // namespace ycb
