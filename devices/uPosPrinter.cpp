#include "devices/uPosPrinter.h"

#include "core/login/AppInfo.h"
#include "core/server/ClientDataSet.h"
#include "core/util/IniFile.h"
#include "core/util/NumberUtils.h"
#include "devices/DevicePort.h"
#include "devices/PosDriver.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QMessageBox>

namespace posprinter {

int gbkWidth(const QString& text) { return int(ToDeviceText(text).size()); }

// A produced line that is only a control word, blanks around it allowed.
bool isControlLine(const QString& line, const char* word) { return line.trimmed() == QLatin1String(word); }

} // namespace posprinter

std::atomic<int> TPrintThread::s_running{0};

TPosPrinter::TPosPrinter() : TemplateFile(FindProgramFile(QStringLiteral("REPORT/POSMODAL.TXT"))) {}

TPosPrinter::~TPosPrinter()
{
    if (DataSet)
        DataSet->Close();
}

QString TPosPrinter::LocalPath() { return GetExePath(); }

QString TPosPrinter::FullString(const QString& text, const QString& fill, int width)
{
    QString out = text;
    if (fill.isEmpty())
        return out;
    while (posprinter::gbkWidth(out) < width)
        out += fill;
    return out;
}

QString TPosPrinter::StringReplace(const QString& text, const QString& oldText, const QString& newText)
{
    if (oldText.isEmpty())
        return text;
    QString out = text;
    return out.replace(oldText, newText, Qt::CaseInsensitive);
}

QStringList TPosPrinter::SplitString(const QString& text, const QString& separator) { return text.split(separator); }

QString TPosPrinter::FillBody(const QString& body, const QStringList& variables)
{
    QString line;
    for (QString segment : body.split(QLatin1Char(';'))) {
        const int width = posprinter::gbkWidth(segment);
        for (const QString& entry : variables) {
            const QStringList parts = entry.split(QLatin1Char(';'));
            segment = StringReplace(segment, parts.value(0), parts.value(1));
        }
        // The segment is a column: the value takes the place of the blanks after its placeholder.
        while (segment.endsWith(QLatin1Char(' ')))
            segment.chop(1);
        line += FullString(segment, QStringLiteral(" "), width);
    }
    return line;
}

QString TPosPrinter::FormatDecimal(int decimals, double value)
{
    if (decimals == 0)
        return RoundByKindText(dkAmount, value);
    const QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? text : text.left(dot);
    QString fraction = dot < 0 ? QStringLiteral("0") : text.mid(dot + 1);
    while (fraction.size() < decimals)
        fraction += QLatin1Char('0');
    return whole + QLatin1Char('.') + fraction;
}

bool TPosPrinter::LoadTemplate(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        ShowDeviceMessage(QStringLiteral("提示"), QStringLiteral("Pos打印模板不存在,请检查:") + path, QMessageBox::Critical);
        return false;
    }
    QString text = FromDeviceText(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    TemplateLines = text.split(QLatin1Char('\n'));
    if (!TemplateLines.isEmpty() && TemplateLines.last().isEmpty())
        TemplateLines.removeLast();
    for (const QString& line : TemplateLines) {
        const QString marker = line.left(2);
        if (marker == QLatin1String("#H"))
            HeaderLines << line.mid(2);
        else if (marker == QLatin1String("#D"))
            DetailLines << line.mid(2);
        else if (marker == QLatin1String("#F"))
            FooterLines << line.mid(2);
    }
    return true;
}

bool TPosPrinter::BuildReceipt(const QString& templateFile, QStringList& lines)
{
    lines.clear();
    if (!DataSet)
        return false;
    if (!DataSet->Active() || DataSet->IsEmpty()) {
        ShowDeviceMessage(QStringLiteral("提示"), QStringLiteral("零售单没有明细数据,不能打印！"), QMessageBox::Critical);
        return false;
    }
    if (!LoadTemplate(templateFile.isEmpty() ? TemplateFile : templateFile))
        return false;
    for (const QString& body : HeaderLines)
        OutputLines << FillBody(body, HeaderVariables);
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
        QStringList values;
        for (const QString& entry : DetailVariables) {
            const QStringList parts = entry.split(QLatin1Char(';'));
            const TField* field = DataSet->FindField(parts.value(1));
            values << parts.value(0) + QLatin1Char(';') + (field ? field->AsString() : QString());
        }
        for (const QString& body : DetailLines)
            OutputLines << FillBody(body, values);
    }
    for (const QString& body : FooterLines)
        OutputLines << FillBody(body, HeaderVariables);
    for (int i = 0; i < Copies; ++i)
        lines += OutputLines;
    return true;
}

void TPosPrinter::PrintReceipt(const QString& templateFile)
{
    QStringList lines;
    if (!BuildReceipt(templateFile, lines))
        return;
    new TPrintThread(lines, false, RawMode, PrinterPort);
}

void TPosPrinter::EditTemplate(const QString& templateFile)
{
    const QString path = templateFile.isEmpty() ? TemplateFile : templateFile;
    if (!QFileInfo(path).isFile()) {
        ShowDeviceMessage(QStringLiteral("提示"), QStringLiteral("Pos打印模板不存在,请检查:") + path, QMessageBox::Critical);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

TPrintThread::TPrintThread(QStringList lines, bool createSuspended, bool rawMode, QString printerPort)
    : m_lines(std::move(lines)), m_rawMode(rawMode), m_printerPort(std::move(printerPort))
{
    ++s_running;
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    if (!createSuspended)
        start();
}

TPrintThread::~TPrintThread()
{
    wait();
    --s_running;
}

int TPrintThread::RunningJobs() { return s_running.load(); }

QByteArray TPrintThread::PortBytes(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines) {
        if (posprinter::isControlLine(line, "[OPENBOX]"))
            out += DrawerKickBytes();
        else if (posprinter::isControlLine(line, "[CUTTING]"))
            out += QByteArray("\x1bi");
        else
            out += ToDeviceText(line);
        out += "\r\n";
    }
    return out;
}

QByteArray TPrintThread::RawLineBytes(const QString& line)
{
    if (posprinter::isControlLine(line, "[OPENBOX]"))
        return DrawerKickBytes();
    if (posprinter::isControlLine(line, "[CUTTING]"))
        return QByteArray("\x1bi");
    return ToDeviceText(line) + '\n';
}

bool TPrintThread::printToPort()
{
    QFile file(ResolveDevicePath(m_printerPort));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = PortBytes(m_lines);
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    return written;
}

void TPrintThread::run()
{
    if (m_rawMode) {
        // Each line is a job of its own; a queue that refuses one has said so and the next goes on.
        for (const QString& line : m_lines)
            PrintRawToPrinter(m_printerPort, RawLineBytes(line));
        return;
    }
    while (!printToPort()) {
        const int answer = ShowDeviceMessage(QStringLiteral("提示"), QStringLiteral("打印收银条时出现错误"), QMessageBox::Critical,
                                             QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Retry);
        if (answer != QMessageBox::Retry)
            return;
    }
}

void ShutdownWindows()
{
    if (!QProcess::startDetached(QStringLiteral("systemctl"), {QStringLiteral("poweroff"), QStringLiteral("-i")}))
        ShowDeviceMessage(QStringLiteral("systemctl poweroff Failed"), QStringLiteral("Exit Error"), QMessageBox::Critical);
}
