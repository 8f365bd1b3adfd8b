#include "devices/uEditPosParamSet.h"

#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "devices/PosDriver.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <exception>

namespace posparamset {

QStringList portItems()
{
    QStringList ports;
    for (int i = 1; i <= 8; ++i)
        ports << QStringLiteral("Com%1").arg(i);
    return ports << QStringLiteral("LPT1") << QStringLiteral("LPT2");
}

QComboBox* fixedList(const char* name, const QStringList& items, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(false);
    box->addItems(items);
    box->setCurrentIndex(-1);
    return box;
}

const QStringList& parityItems()
{
    static const QStringList items{QStringLiteral("无"), QStringLiteral("奇"), QStringLiteral("偶"), QStringLiteral("标志"),
                                   QStringLiteral("空格")};
    return items;
}

// The baud and parity of a device mean something on serial ports only.
void applyPortRule(QComboBox* port, QLabel* baudLabel, QLineEdit* baud, QLabel* parityLabel, QComboBox* parity)
{
    const bool serial = port->currentText().left(3) == QLatin1String("Com");
    for (QWidget* w : {static_cast<QWidget*>(baudLabel), static_cast<QWidget*>(baud), static_cast<QWidget*>(parityLabel),
                       static_cast<QWidget*>(parity)})
        w->setVisible(serial);
}

void applyNoDevice(bool none, QComboBox* type, QComboBox* port, QLineEdit* baud, QComboBox* parity)
{
    type->setEnabled(!none);
    port->setEnabled(!none);
    if (!baud->isHidden())
        baud->setEnabled(!none);
    if (!parity->isHidden())
        parity->setEnabled(!none);
}

void loadDevice(const QString& section, QComboBox* type, QComboBox* port, QLineEdit* baud, QComboBox* parity)
{
    type->setCurrentIndex(type->findText(ReadClientIni(QStringLiteral("Type"), QString(), section), Qt::MatchExactly));
    port->setCurrentIndex(port->findText(ReadClientIni(QStringLiteral("Port"), QString(), section), Qt::MatchExactly));
    if (baud)
        baud->setText(ReadClientIni(QStringLiteral("Baud"), baud->text(), section));
    if (parity) {
        const int stored = ReadClientIni(QStringLiteral("Parity"), QStringLiteral("0"), section).trimmed().toInt();
        parity->setCurrentIndex(stored >= 0 && stored < parity->count() ? stored : -1);
    }
}

void saveDevice(const QString& section, bool none, QComboBox* type, QComboBox* port, QLineEdit* baud, QComboBox* parity)
{
    WriteClientIni(QStringLiteral("Type"), none ? QString() : type->currentText(), section);
    WriteClientIni(QStringLiteral("Port"), none ? QString() : port->currentText(), section);
    WriteClientIni(QStringLiteral("Baud"), none ? QString() : baud->text(), section);
    WriteClientIni(QStringLiteral("Parity"), none ? QString() : QString::number(parity->currentIndex()), section);
}

} // namespace posparamset

TfrmEditPosParamSet::TfrmEditPosParamSet(QWidget* parent) : QDialog(parent)
{
    using namespace posparamset;
    setObjectName(QStringLiteral("frmEditPosParamSet"));
    setWindowTitle(QStringLiteral("外设参数设置"));
    auto* root = new QVBoxLayout(this);

    const auto device = [this, root](const QString& caption, const QString& portCaption, const QString& typeCaption,
                                      const char* names, const QStringList& types, const QString& baud, const QString& none,
                                      QComboBox*& port, QComboBox*& type, QLineEdit*& baudEdit, QComboBox*& parity,
                                      QCheckBox*& noDevice, QLabel*& baudLabel, QLabel*& parityLabel) {
        const QStringList name = QString::fromLatin1(names).split(QLatin1Char(','));
        auto* group = new QGroupBox(caption, this);
        auto* form = new QFormLayout(group);
        port = fixedList(qPrintable(name[0]), portItems(), group);
        type = fixedList(qPrintable(name[1]), types, group);
        baudEdit = new QLineEdit(baud, group);
        baudEdit->setObjectName(name[2]);
        parity = fixedList(qPrintable(name[3]), parityItems(), group);
        parity->setCurrentIndex(0);
        noDevice = new QCheckBox(none, group);
        noDevice->setObjectName(name[4]);
        baudLabel = new QLabel(QStringLiteral("波特率"), group);
        parityLabel = new QLabel(QStringLiteral("奇偶校验"), group);
        form->addRow(portCaption, port);
        form->addRow(typeCaption, type);
        form->addRow(baudLabel, baudEdit);
        form->addRow(parityLabel, parity);
        form->addRow(noDevice);
        root->addWidget(group);
    };
    device(QStringLiteral("顾客显示屏设置"), QStringLiteral("顾客显示屏连接端口"), QStringLiteral("顾客显示屏型号"),
           "cmbLedPort,cmbLedType,edtLedBaud,cmbLineParity,chbNoLed",
           {QStringLiteral("PDLED12N"), QStringLiteral("PDLED8"), QStringLiteral("PDLED8N"), QStringLiteral("PDVFD215C"),
            QStringLiteral("PDVFD215CV"), QStringLiteral("PDVFD220"), QStringLiteral("PDVFD8C"), QStringLiteral("PDVFD8CV")},
           QStringLiteral("2400"), QStringLiteral("不接顾客显示屏"), cmbLedPort, cmbLedType, edtLedBaud, cmbLineParity, chbNoLed,
           lblLedBaud, lblLedParity);
    device(QStringLiteral("票据打印机设置"), QStringLiteral("票据打印机连接端口"), QStringLiteral("票据打印机型号"),
           "cmbPrinterPort,cmbPrinterType,edtPrinterBaud,cmbPrintParity,chbNoPrinter", {QStringLiteral("RPPOS58N")},
           QStringLiteral("9600"), QStringLiteral("不接票据打印机"), cmbPrinterPort, cmbPrinterType, edtPrinterBaud, cmbPrintParity,
           chbNoPrinter, lblPrinterBaud, lblPrinterParity);

    auto* boxGroup = new QGroupBox(QStringLiteral("钱箱设置"), this);
    auto* box = new QFormLayout(boxGroup);
    cmbCashBoxPort = fixedList("cmbCashBoxPort", {}, boxGroup);
    cmbCashBoxType = fixedList("cmbCashBoxType", {QStringLiteral("未知")}, boxGroup);
    box->addRow(QStringLiteral("票据打印机连接端口"), cmbCashBoxPort);
    box->addRow(QStringLiteral("钱箱型号"), cmbCashBoxType);
    root->addWidget(boxGroup);

    auto* buttons = new QHBoxLayout;
    btOk = new QPushButton(QStringLiteral("确定(&S)"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    root->addLayout(buttons);

    connect(cmbLedPort, &QComboBox::currentIndexChanged, this, [this] { cmbLedPortChange(); });
    connect(cmbPrinterPort, &QComboBox::currentIndexChanged, this, [this] { cmbPrinterPortChange(); });
    connect(chbNoLed, &QCheckBox::clicked, this, [this] { chbNoLedClick(); });
    connect(chbNoPrinter, &QCheckBox::clicked, this, [this] { chbNoPrinterClick(); });
    connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });
}

void TfrmEditPosParamSet::InitData()
{
    using namespace posparamset;
    loadDevice(QStringLiteral("LineDisplay"), cmbLedType, cmbLedPort, edtLedBaud, cmbLineParity);
    loadDevice(QStringLiteral("Printer"), cmbPrinterType, cmbPrinterPort, edtPrinterBaud, cmbPrintParity);
    loadDevice(QStringLiteral("CashBox"), cmbCashBoxType, cmbCashBoxPort, nullptr, nullptr);
}

void TfrmEditPosParamSet::cmbLedPortChange()
{
    posparamset::applyPortRule(cmbLedPort, lblLedBaud, edtLedBaud, lblLedParity, cmbLineParity);
}

void TfrmEditPosParamSet::cmbPrinterPortChange()
{
    posparamset::applyPortRule(cmbPrinterPort, lblPrinterBaud, edtPrinterBaud, lblPrinterParity, cmbPrintParity);
}

void TfrmEditPosParamSet::chbNoLedClick()
{
    posparamset::applyNoDevice(chbNoLed->isChecked(), cmbLedType, cmbLedPort, edtLedBaud, cmbLineParity);
    SetCmbCashBox();
}

void TfrmEditPosParamSet::chbNoPrinterClick()
{
    posparamset::applyNoDevice(chbNoPrinter->isChecked(), cmbPrinterType, cmbPrinterPort, edtPrinterBaud, cmbPrintParity);
    SetCmbCashBox();
}

void TfrmEditPosParamSet::SetCmbCashBox()
{
    cmbCashBoxPort->clear();
    if (!chbNoPrinter->isChecked())
        cmbCashBoxPort->addItems({QString::fromUtf16(kCashBoxByPortPrinter), QString::fromUtf16(kCashBoxByWindowsPrinter)});
    if (!chbNoLed->isChecked())
        cmbCashBoxPort->addItem(QString::fromUtf16(kCashBoxByLineDisplay));
    cmbCashBoxPort->addItem(QString::fromUtf16(kCashBoxByHostCard));
    cmbCashBoxPort->setCurrentIndex(-1);
}

void TfrmEditPosParamSet::btOkClick()
{
    using namespace posparamset;
    saveDevice(QStringLiteral("LineDisplay"), chbNoLed->isChecked(), cmbLedType, cmbLedPort, edtLedBaud, cmbLineParity);
    saveDevice(QStringLiteral("Printer"), chbNoPrinter->isChecked(), cmbPrinterType, cmbPrinterPort, edtPrinterBaud,
               cmbPrintParity);
    WriteClientIni(QStringLiteral("Type"), cmbCashBoxType->currentText(), QStringLiteral("CashBox"));
    WriteClientIni(QStringLiteral("Port"), cmbCashBoxPort->currentText(), QStringLiteral("CashBox"));
    accept();
}

void TfrmEditPosParamSet::btCancelClick() { reject(); }

int ShowPosParamSetDialog()
{
    try {
        TfrmEditPosParamSet dialog;
        dialog.cmbCashBoxPort->addItems({QString::fromUtf16(kCashBoxByPortPrinter), QString::fromUtf16(kCashBoxByLineDisplay),
                                         QString::fromUtf16(kCashBoxByHostCard), QString::fromUtf16(kCashBoxByWindowsPrinter)});
        dialog.cmbCashBoxPort->setCurrentIndex(-1);
        dialog.InitData();
        dialog.cmbLedPortChange();
        dialog.cmbPrinterPortChange();
        ExecModal(dialog);
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}
