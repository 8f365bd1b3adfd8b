#include "devices/uSetupElectronicScale.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "devices/DevicePort.h"

#include <QtCore/QLibrary>
#include <QtCore/QTimer>
#include <QtSerialPort/QSerialPort>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

namespace electronicscale {

QString clientConfig(const char* key, const char* def)
{
    return ReadClientIni(QLatin1String(key), QLatin1String(def), QStringLiteral("ClientConfig"));
}

// PS1DLL bound by name; all thirteen entry points must be there.
class Ps1Library : public TScaleLibrary {
public:
    static std::unique_ptr<TScaleLibrary> load()
    {
        auto lib = std::unique_ptr<Ps1Library>(new Ps1Library);
        lib->m_lib.setFileName(QStringLiteral("PS1DLL"));
        if (!lib->m_lib.load())
            return nullptr;
        for (const char* name : {"GetAllValue", "Peelskin", "ClearZero", "SendPrice", "IniOnShowWeight", "DownLoadPlu", "UpLoadPlu"})
            if (!lib->m_lib.resolve(name))
                return nullptr;
        lib->m_create = reinterpret_cast<void (*)()>(lib->m_lib.resolve("CreateComm"));
        lib->m_destroy = reinterpret_cast<void (*)()>(lib->m_lib.resolve("destoryComm"));
        lib->m_open = reinterpret_cast<unsigned char (*)(const char*, int)>(lib->m_lib.resolve("openport"));
        lib->m_close = reinterpret_cast<void (*)()>(lib->m_lib.resolve("closeport"));
        lib->m_weight = reinterpret_cast<const char* (*)()>(lib->m_lib.resolve("GetWeight"));
        lib->m_total = reinterpret_cast<const char* (*)()>(lib->m_lib.resolve("GetTotalValue"));
        if (!lib->m_create || !lib->m_destroy || !lib->m_open || !lib->m_close || !lib->m_weight || !lib->m_total)
            return nullptr;
        return lib;
    }
    void CreateComm() override { m_create(); }
    void destoryComm() override { m_destroy(); }
    bool openport(const QByteArray& port, int baud) override { return m_open(port.constData(), baud) != 0; }
    void closeport() override { m_close(); }
    std::optional<QByteArray> GetWeight() override { return text(m_weight()); }
    std::optional<QByteArray> GetTotalValue() override { return text(m_total()); }

private:
    static std::optional<QByteArray> text(const char* p)
    {
        if (!p)
            return std::nullopt;
        return QByteArray(p);
    }
    QLibrary m_lib;
    void (*m_create)() = nullptr;
    void (*m_destroy)() = nullptr;
    unsigned char (*m_open)(const char*, int) = nullptr;
    void (*m_close)() = nullptr;
    const char* (*m_weight)() = nullptr;
    const char* (*m_total)() = nullptr;
};

// The XK3190-A9 line: received bytes are handed on as blocks, a block ending after 50 ms of
// silence as the serial component's read interval time-out ends it.
class SerialLine : public QObject {
public:
    SerialLine()
    {
        m_gap.setSingleShot(true);
        m_gap.setInterval(50);
        connect(&m_port, &QSerialPort::readyRead, this, [this] {
            m_block += m_port.readAll();
            // A line that never pauses still yields its frames.
            if (m_block.size() >= 4096)
                deliver();
            else
                m_gap.start();
        });
        connect(&m_gap, &QTimer::timeout, this, [this] { deliver(); });
    }
    QString portName;
    int baud = 9600;
    bool open()
    {
        close();
        m_port.setPortName(ResolveDevicePath(portName));
        if (!m_port.open(QIODevice::ReadWrite))
            return false;
        const bool set = m_port.setBaudRate(baud) && m_port.setDataBits(QSerialPort::Data8)
            && m_port.setParity(QSerialPort::NoParity) && m_port.setStopBits(QSerialPort::OneStop)
            && m_port.setFlowControl(QSerialPort::SoftwareControl);
        m_port.setDataTerminalReady(true);
        m_port.setRequestToSend(true);
        if (!set)
            close();
        return set;
    }
    void close()
    {
        m_gap.stop();
        m_block.clear();
        if (m_port.isOpen())
            m_port.close();
    }
    bool isOpen() const { return m_port.isOpen(); }

private:
    void deliver()
    {
        m_gap.stop();
        const QByteArray block = std::exchange(m_block, {});
        if (!block.isEmpty())
            ParseScaleFrame(&m_port, block, quint16(std::min<qsizetype>(block.size(), 0xffff)));
    }
    QSerialPort m_port;
    QTimer m_gap;
    QByteArray m_block;
};

struct State {
    int kind = 0;
    bool prepared = false;
    bool libraryOpen = false;
    std::unique_ptr<TScaleLibrary> library;
    std::unique_ptr<SerialLine> serial;
    double lastWeight = 0;
    bool hasWeight = false;
};

State& state()
{
    static State s;
    return s;
}

// Reads a number as the scale writes it, with a comma or a point; none when it is not one.
std::optional<double> scaleNumber(QString text)
{
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A reading of the library's; the weight text ends in two characters of unit, the total does not.
std::optional<double> libraryReading(bool weight)
{
    State& s = state();
    if (!s.library || !s.libraryOpen)
        return std::nullopt;
    const std::optional<QByteArray> text = weight ? s.library->GetWeight() : s.library->GetTotalValue();
    if (!text)
        return std::nullopt;
    return scaleNumber(QString::fromLatin1(weight ? text->left(std::max<qsizetype>(0, text->size() - 2)) : *text));
}

void scaleMessage(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myok"), answer);
}

} // namespace electronicscale

TScaleLibraryLoader& ScaleLibraryLoader()
{
    static TScaleLibraryLoader loader = [] { return electronicscale::Ps1Library::load(); };
    return loader;
}

void InitElectronicScale()
{
    using namespace electronicscale;
    State& s = state();
    bool ok = false;
    s.kind = clientConfig("ElectronicScaleType", "0").trimmed().toInt(&ok);
    if (!ok)
        s.kind = 0;
    s.prepared = true;
    if (s.kind == 0) {
        if (!s.library && ScaleLibraryLoader())
            s.library = ScaleLibraryLoader()();
        if (s.library)
            s.library->CreateComm();
    } else if (s.kind == 1) {
        if (!s.serial)
            s.serial = std::make_unique<SerialLine>();
        s.serial->portName = clientConfig("ElectronicScalePort", "");
        const int baud = clientConfig("ElectronicScaleBaud", "9600").trimmed().toInt(&ok);
        s.serial->baud = ok && baud > 0 ? baud : 9600;
    }
}

void FreeElectronicScale()
{
    using namespace electronicscale;
    State& s = state();
    if (s.kind == 0 && s.library) {
        s.library->destoryComm();
        s.library.reset();
    } else if (s.kind == 1) {
        s.serial.reset();
    }
    s.libraryOpen = false;
    s.prepared = false;
    s.lastWeight = 0;
    s.hasWeight = false;
}

bool OpenScalePort()
{
    using namespace electronicscale;
    State& s = state();
    const QString failed = QStringLiteral("初始化电子称失败，请关闭设置直连电子称中的自动启动电子称!");
    if (s.kind == 0) {
        if (!s.library) {
            scaleMessage(failed);
            return false;
        }
        bool ok = false;
        int baud = clientConfig("ElectronicScaleBaud", "9600").trimmed().toInt(&ok);
        if (!ok)
            baud = 9600;
        s.libraryOpen = s.library->openport(clientConfig("ElectronicScalePort", "").toLocal8Bit(), baud);
        return s.libraryOpen;
    }
    if (s.kind == 1) {
        s.lastWeight = 0;
        s.hasWeight = false;
        if (!s.serial || !s.serial->open())
            scaleMessage(failed);
        return true;
    }
    return false;
}

void CloseScalePort()
{
    using namespace electronicscale;
    State& s = state();
    if (s.kind == 0) {
        if (s.library)
            s.library->closeport();
        s.libraryOpen = false;
    } else if (s.kind == 1) {
        if (s.serial)
            s.serial->close();
        s.lastWeight = 0;
        s.hasWeight = false;
    }
}

double GetScaleWeight()
{
    using namespace electronicscale;
    State& s = state();
    if (s.kind == 0)
        return libraryReading(true).value_or(0);
    if (s.kind == 1)
        return s.lastWeight;
    return 0;
}

double GetScaleAmount()
{
    using namespace electronicscale;
    return state().kind == 0 ? libraryReading(false).value_or(0) : 0;
}

std::optional<QString> ScaleFrameWeight(const QByteArray& block)
{
    const qsizetype stx = block.indexOf('\x02');
    if (stx < 0 || block.size() - stx < 12 || block.at(stx + 11) != '\x03')
        return std::nullopt;
    const QByteArray weight = block.mid(stx + 1, 7);
    const char sign = weight.at(0);
    if (sign != '+' && sign != '-')
        return std::nullopt;
    for (int i = 1; i < 7; ++i)
        if (weight.at(i) < '0' || weight.at(i) > '9')
            return std::nullopt;
    const char d = block.at(stx + 8);
    QString digits = QString::fromLatin1(weight.mid(1));
    if (d >= '1' && d <= '4') {
        const int places = d - '0';
        digits.insert(digits.size() - places, QLatin1Char('.'));
    }
    // Leading zeros go, one before the point stays.
    while (digits.size() > 1 && digits.at(0) == QLatin1Char('0') && digits.at(1) != QLatin1Char('.'))
        digits.remove(0, 1);
    return (sign == '-' ? QStringLiteral("-") : QString()) + digits;
}

void ParseScaleFrame(QObject*, const QByteArray& received, quint16 count)
{
    using namespace electronicscale;
    State& s = state();
    s.lastWeight = 0;
    s.hasWeight = false;
    const std::optional<QString> text = ScaleFrameWeight(received.left(count));
    if (!text)
        return;
    const std::optional<double> weight = scaleNumber(*text);
    if (!weight)
        return;
    s.lastWeight = *weight;
    s.hasWeight = true;
}

bool ReadScale(double& weight, double& amount)
{
    using namespace electronicscale;
    State& s = state();
    weight = amount = 0;
    if (!s.prepared)
        return false;
    if (s.kind == 0) {
        const std::optional<double> w = libraryReading(true);
        if (!w)
            return false;
        weight = *w;
        amount = libraryReading(false).value_or(0);
        return true;
    }
    if (s.kind == 1) {
        if (!s.serial || !s.serial->isOpen() || !s.hasWeight)
            return false;
        weight = s.lastWeight;
        return true;
    }
    return false;
}

bool ReadBillScale(double& weight, double& amount)
{
    if (PreparedScaleKind() < 0
        && electronicscale::clientConfig("OpenElectronicScale", "False").trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        InitElectronicScale();
        OpenScalePort();
    }
    return ReadScale(weight, amount);
}

int PreparedScaleKind()
{
    const electronicscale::State& s = electronicscale::state();
    return s.prepared ? s.kind : -1;
}

TfrmSetupElectronicScale::TfrmSetupElectronicScale(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmSetupElectronicScale"));
    setWindowTitle(QStringLiteral("设置电子称硬件参数"));
    auto* root = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    auto* page = new QWidget(pages);
    pages->addTab(page, QStringLiteral("直连电子称"));
    root->addWidget(pages);
    auto* form = new QFormLayout;
    cbxFixAndType = new QComboBox(page);
    cbxFixAndType->setObjectName(QStringLiteral("cbxFixAndType"));
    cbxFixAndType->addItems({QStringLiteral("顶尖（PS1X）"), QStringLiteral("XK3190-A9")});
    cbxFixPort = new QComboBox(page);
    cbxFixPort->setObjectName(QStringLiteral("cbxFixPort"));
    cbxFixPort->setEditable(true);
    cbxFixPort->addItem(QStringLiteral("USB"));
    for (int i = 1; i <= 20; ++i)
        cbxFixPort->addItem(QStringLiteral("COM%1").arg(i));
    edtBaud = new QLineEdit(QStringLiteral("9600"), page);
    edtBaud->setObjectName(QStringLiteral("edtBaud"));
    form->addRow(QStringLiteral("设备型号"), cbxFixAndType);
    form->addRow(QStringLiteral("设备端口"), cbxFixPort);
    form->addRow(QStringLiteral("波特率"), edtBaud);
    auto* rgReadMode = new QGroupBox(page);
    rgReadMode->setObjectName(QStringLiteral("rgReadMode"));
    auto* modes = new QVBoxLayout(rgReadMode);
    rbReadAll = new QRadioButton(QStringLiteral("读取数量和金额"), rgReadMode);
    rbReadQuantity = new QRadioButton(QStringLiteral("只读取数量"), rgReadMode);
    modes->addWidget(rbReadAll);
    modes->addWidget(rbReadQuantity);
    chbAutoOpen = new QCheckBox(QStringLiteral("单据启动时自动启动电子称"), page);
    chbAutoOpen->setObjectName(QStringLiteral("chbAutoOpen"));
    sbTextOpen = new QToolButton(page);
    sbTextOpen->setObjectName(QStringLiteral("sbTextOpen"));
    sbTextOpen->setText(QStringLiteral("测试联机"));
    btnOK = new QPushButton(QStringLiteral("保存"), page);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("退出"), page);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sbTextOpen);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(form);
    pageLayout->addWidget(rgReadMode);
    pageLayout->addWidget(chbAutoOpen);
    pageLayout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { WriteInClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    connect(sbTextOpen, &QToolButton::clicked, this, [this] { sbTextOpenClick(); });
    loadSettings();
    FormCreate();
}

void TfrmSetupElectronicScale::loadSettings()
{
    using electronicscale::clientConfig;
    const int kind = clientConfig("ElectronicScaleType", "0").trimmed().toInt();
    cbxFixAndType->setCurrentIndex(kind >= 0 && kind < cbxFixAndType->count() ? kind : 0);
    cbxFixPort->setCurrentIndex(-1);
    cbxFixPort->setEditText(clientConfig("ElectronicScalePort", ""));
    edtBaud->setText(clientConfig("ElectronicScaleBaud", "9600"));
    (clientConfig("ElectronicScaleMode", "0").trimmed() == QLatin1String("1") ? rbReadQuantity : rbReadAll)->setChecked(true);
    chbAutoOpen->setChecked(clientConfig("OpenElectronicScale", "False").trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
}

void TfrmSetupElectronicScale::WriteInClick()
{
    const QString port = cbxFixPort->currentText().trimmed();
    const QString baud = edtBaud->text().trimmed();
    if (port.isEmpty()) {
        electronicscale::scaleMessage(QStringLiteral("电子称端口输入不正确！"));
        return;
    }
    if (baud.isEmpty()) {
        electronicscale::scaleMessage(QStringLiteral("电子称波特率输入不正确！"));
        return;
    }
    const QString section = QStringLiteral("ClientConfig");
    WriteClientIni(QStringLiteral("ElectronicScaleType"), QString::number(cbxFixAndType->currentIndex()), section);
    WriteClientIni(QStringLiteral("ElectronicScalePort"), port, section);
    WriteClientIni(QStringLiteral("ElectronicScaleBaud"), baud, section);
    WriteClientIni(QStringLiteral("ElectronicScaleMode"), rbReadQuantity->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                   section);
    WriteClientIni(QStringLiteral("OpenElectronicScale"), chbAutoOpen->isChecked() ? QStringLiteral("True") : QStringLiteral("False"),
                   section);
    electronicscale::scaleMessage(QStringLiteral("电子称端口设置成功！"));
    accept();
}

void TfrmSetupElectronicScale::CancelButtonClick() { reject(); }

void TfrmSetupElectronicScale::sbTextOpenClick()
{
    CloseScalePort();
    if (!OpenScalePort()) {
        electronicscale::scaleMessage(QStringLiteral("打开串口失败!"));
        return;
    }
    electronicscale::scaleMessage(QStringLiteral("打开串口成功!"));
    electronicscale::scaleMessage(QStringLiteral("读取数量") + QString::number(GetScaleWeight()));
}

void ShowScaleSetup()
{
    TfrmSetupElectronicScale dialog;
    ExecModal(dialog);
}
