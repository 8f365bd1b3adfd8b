#include "devices/uTSCPrintSetup.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "devices/DevicePort.h"
#include "devices/uTSCLibFunction.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <map>

namespace tsclabels {

const QString kConfigSection = QStringLiteral("TSCPrintConfig");

// The settings file of one style, with the defaults printing takes for missing keys.
class LabelSettings {
public:
    explicit LabelSettings(const QString& path) : m_ini(path, QSettings::IniFormat) {}
    QString text(const char* section, const char* key, const QString& def) const
    {
        return m_ini.value(QLatin1String(section) + QLatin1Char('/') + QLatin1String(key), def).toString();
    }
    int number(const char* section, const char* key, int def) const
    {
        bool ok = false;
        const int v = text(section, key, QString()).trimmed().toInt(&ok);
        return ok ? v : def;
    }
    bool flag(const char* section, const char* key, bool def) const
    {
        const QString v = text(section, key, QString());
        if (v.isEmpty())
            return def;
        bool ok = false;
        const int n = v.trimmed().toInt(&ok);
        return !ok || n != 0;
    }

private:
    QSettings m_ini;
};

QString reportFolder() { return GetExePath() + QStringLiteral("Report/"); }

QString styleFileBase(const QString& labelName, const QString& style)
{
    return reportFolder() + labelName + QLatin1Char('(') + style + QLatin1Char(')');
}

// A missing file gives no lines; read as GBK text, one label line per file line.
bool readTemplate(const QString& path, QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    text = FromDeviceText(f.readAll());
    return true;
}

QStringList templateLines(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = t.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void showPrompt(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer);
}

QString fillHeader(QString text, const TTscBillHeader& h)
{
    const std::pair<const char*, const QString*> fields[] = {
        {"[单据编号]", &h.BillNumber},   {"[单据日期]", &h.BillDate},      {"[购买单位]", &h.PartnerName},
        {"[供货单位]", &h.PartnerName},  {"[发货仓库]", &h.WarehouseName}, {"[收货仓库]", &h.WarehouseName},
        {"[经手人]", &h.HandlerName},    {"[摘要]", &h.Summary},
    };
    for (const auto& [placeholder, value] : fields)
        text.replace(QString::fromUtf8(placeholder), *value);
    return text;
}

// The rotation list stores positions; the printer takes degrees.
int rotationDegrees(int stored) { return stored >= 0 && stored <= 3 ? stored * 90 : stored; }

// The label count of a row: the whole-number quantity without its sign; 2.5 or an empty cell
// give none.
int labelCount(const QString& quantity)
{
    bool ok = false;
    const int n = quantity.trimmed().toInt(&ok);
    return ok ? std::abs(n) : 0;
}

} // namespace tsclabels

QString TscLabelStyle(const QString& labelName)
{
    return ReadClientIni(QStringLiteral("FileNum") + labelName, QStringLiteral("一"), tsclabels::kConfigSection);
}

QString TscSettingsFile(const QString& labelName, const QString& style)
{
    return tsclabels::styleFileBase(labelName, style) + QStringLiteral(".TSC.ini");
}

QString TscTemplateFile(const QString& labelName, const QString& style)
{
    return tsclabels::styleFileBase(labelName, style) + QStringLiteral(".TSC.txt");
}

void PrintTSCLabels(const TTscBillHeader& header, const TTscBillGrid& grid, int row, bool showText)
{
    using namespace tsclabels;
    const QString style = TscLabelStyle(header.LabelName);
    QString templ;
    const QString templatePath = TscTemplateFile(header.LabelName, style);
    if (!readTemplate(templatePath, templ)) {
        showPrompt(QStringLiteral("错误"), QStringLiteral("无法打开文件“%1”。").arg(QDir::toNativeSeparators(templatePath)));
        return;
    }
    const LabelSettings s(TscSettingsFile(header.LabelName, style));
    templ = fillHeader(templ, header);

    if (!TscOpenPort(s.text("Printer", "PrinterName", QStringLiteral("USB")))) {
        showPrompt(QStringLiteral("提示"), QStringLiteral("打印机名称不正确或打印驱动未安装!"));
        return;
    }
    const int textStartX = s.number("TextParam", "TextStartX", 30);
    const int text2StartX = s.number("TextParam", "Text2StartX", 550);
    const int textStartY = s.number("TextParam", "TextStartY", 0);
    const QString fontName = s.text("TextParam", "FontName", QStringLiteral("宋体"));
    const int fontSize = s.number("TextParam", "FontSize", 30);
    const int rowHeight = s.number("TextParam", "RowHeight", 34);
    const int rotation = rotationDegrees(s.number("TextParam", "RotationAngle", 0));
    const int fontStyle = s.number("TextParam", "FontStyle", 2);
    const int underline = s.flag("TextParam", "FontUnderline", false) ? 1 : 0;
    const int feedDots = s.number("TextParam", "FeedDotCount", 100);
    const bool twoAcross = s.number("TextParam", "MultiColumn", 1) != 0;
    const QString barType = s.text("BarCodeParam", "BarCodeType", QStringLiteral("128"));
    const QString barHeight = s.text("BarCodeParam", "BarCodeHeight", QStringLiteral("64"));
    const QString barRotation = s.text("BarCodeParam", "BarCodesiRotationAngle", QStringLiteral("0"));
    const QString barNarrow = s.text("BarCodeParam", "BarCodeNarrowScale", QStringLiteral("2"));
    const QString barWide = s.text("BarCodeParam", "BarCodeWideScale", QStringLiteral("2"));
    const bool hri = s.flag("BarCodeParam", "PrintHRI", true);
    bool barHeightOk = false;
    int barStep = barHeight.trimmed().toInt(&barHeightOk);
    if (!barHeightOk)
        barStep = 60;
    if (hri)
        barStep += fontSize;
    const int qrX = s.number("QrCodeParam", "QrCodeStartX", 100);
    const QString qrEcc = s.text("QrCodeParam", "QrCodeEccLevel", QStringLiteral("Q 25%"));
    const int qrWidth = s.number("QrCodeParam", "QrCodeWidth", 7);
    const int qrRotation = s.number("QrCodeParam", "QrCodeRotation", 0);
    const QString qrModel = s.text("QrCodeParam", "QrCodeModel", QStringLiteral("M1"));
    const QString qrMask = s.text("QrCodeParam", "QrCodeMask", QStringLiteral("S7"));

    const int first = row == 0 ? 1 : row;
    const int last = row == 0 ? grid.rowCount() - 1 : row;
    int counter = 1;
    for (int r = first; r <= last; ++r) {
        if (grid.cell(r, grid.goodsNameCol).isEmpty())
            continue;
        const int count = labelCount(grid.cell(r, grid.quantityCol));
        const QStringList serials = templateLines(grid.serials.value(r));
        for (int k = 1; k <= count; ++k) {
            const bool left = counter % 2 == 1 || !twoAcross;
            if (left)
                TscClearBuffer();
            QString label = templ;
            for (int c = 0; c < grid.captions.size(); ++c) {
                const QString caption = grid.captions.at(c).trimmed();
                if (!caption.isEmpty())
                    label.replace(QLatin1Char('[') + caption + QLatin1Char(']'), grid.cell(r, c));
            }
            if (!grid.serials.value(r).isEmpty()) {
                // A line with fewer serials than labels leaves the missing ones blank.
                label.replace(QStringLiteral("[商品序列号]"), serials.value(2 * (k - 1)));
                label.replace(QStringLiteral("[序列备注]"), serials.value(2 * (k - 1) + 1));
            }
            const int x = left ? textStartX : text2StartX;
            int y = textStartY;
            for (const QString& line : templateLines(label)) {
                const QChar kind = line.isEmpty() ? QChar() : line.at(0);
                if (kind == QLatin1Char('$')) {
                    TscQrCode(qrX, y, qrEcc, qrWidth, qrRotation, qrModel, qrMask, line.mid(1));
                    y += qrWidth;
                } else if (kind == QLatin1Char('@')) {
                    TscBarcode(QString::number(x), QString::number(y), barType, barHeight,
                               hri ? QStringLiteral("1") : QStringLiteral("0"), barRotation, barNarrow, barWide, line.mid(1));
                    y += barStep;
                } else if (kind == QLatin1Char('#')) {
                    TscWindowsFont(x, y, fontSize + 20, rotation, 2, underline, fontName, line.mid(1));
                    y += rowHeight;
                } else {
                    TscWindowsFont(x, y, fontSize, rotation, fontStyle, underline, fontName, line);
                    y += rowHeight;
                }
            }
            if (!left || !twoAcross)
                TscPrintLabel(QStringLiteral("1"), QStringLiteral("1"));
            ++counter;
            if (showText)
                showPrompt(QStringLiteral("提示"), templateLines(label).join(QLatin1Char('\n')));
        }
    }
    // A sheet holding one label on its left is printed as it is.
    if (twoAcross && counter % 2 == 0)
        TscPrintLabel(QStringLiteral("1"), QStringLiteral("1"));
    TscFeed(feedDots);
    TscClosePort();
}

// ---- the settings dialog

namespace tsclabels {

enum class KeyKind { Text, List, Choice, Font, Flag, Number };

struct KeyDef {
    const char* section;
    const char* key;
    const char* label;
    KeyKind kind;
    const char* dialogDefault; // list positions and flags as "0"/"1"
    QStringList items = {};
};

const QStringList& barcodeTypes()
{
    static const QStringList types = {
        QStringLiteral("128"),    QStringLiteral("128M"),    QStringLiteral("EAN128"),  QStringLiteral("25"),
        QStringLiteral("25C"),    QStringLiteral("39"),      QStringLiteral("39C"),     QStringLiteral("39S"),
        QStringLiteral("93"),     QStringLiteral("EAN13"),   QStringLiteral("EAN13+2"), QStringLiteral("EAN13+5"),
        QStringLiteral("EAN8"),   QStringLiteral("EAN8+2"),  QStringLiteral("EAN8+5"),  QStringLiteral("CODA"),
        QStringLiteral("POST"),   QStringLiteral("UPCA"),    QStringLiteral("UPCA+2"),  QStringLiteral("UPCA+5"),
        QStringLiteral("UPCE"),   QStringLiteral("UPCE+2"),  QStringLiteral("UPCE+5"),  QStringLiteral("CPOST"),
        QStringLiteral("MSI"),    QStringLiteral("MSIC"),    QStringLiteral("PLESSEY"), QStringLiteral("ITF14"),
        QStringLiteral("11"),     QStringLiteral("EAN14")};
    return types;
}

const std::vector<KeyDef>& keyDefs()
{
    static const std::vector<KeyDef> defs = {
        {"SetupParam", "LabelWidth", "标签宽度", KeyKind::Text, "100"},
        {"SetupParam", "LabelHeight", "标签高度", KeyKind::Text, "32"},
        {"SetupParam", "LabelType", "纸张类型", KeyKind::List, "0",
         {QStringLiteral("间隙纸"), QStringLiteral("黑标纸"), QStringLiteral("连续纸")}},
        {"SetupParam", "VerticalClearance", "垂直间距", KeyKind::Text, "0"},
        {"SetupParam", "VerticalClearanceOffset", "间距偏移", KeyKind::Text, "0"},
        {"SetupParam", "PrintSpeed", "打印速度", KeyKind::Text, "3"},
        {"SetupParam", "Density", "打印浓度", KeyKind::Text, "9"},
        {"SetupParam", "Direction", "打印方向", KeyKind::List, "1", {QStringLiteral("反向"), QStringLiteral("正向")}},
        {"SetupParam", "ReferenceX", "参考点X", KeyKind::Text, "0"},
        {"SetupParam", "ReferenceY", "参考点Y", KeyKind::Text, "0"},
        {"SetupParam", "NoBackFeed", "纸张不回吐", KeyKind::Flag, "1"},
        {"TextParam", "TextStartX", "第一列X", KeyKind::Text, "30"},
        {"TextParam", "Text2StartX", "第二列X", KeyKind::Text, "450"},
        {"TextParam", "TextStartY", "起始Y", KeyKind::Text, "0"},
        {"TextParam", "FontName", "字体", KeyKind::Font, "宋体"},
        {"TextParam", "FontSize", "字体大小", KeyKind::Text, "30"},
        {"TextParam", "RowHeight", "行高", KeyKind::Text, "34"},
        {"TextParam", "RotationAngle", "旋转角度", KeyKind::List, "0",
         {QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"), QStringLiteral("270")}},
        {"TextParam", "FontStyle", "字体样式", KeyKind::List, "2",
         {QStringLiteral("正常(Normal)"), QStringLiteral("斜体(Italic)"), QStringLiteral("粗体(Bold)"),
          QStringLiteral("粗斜体(Bold and Italic)")}},
        {"TextParam", "FontUnderline", "下划线", KeyKind::Flag, "0"},
        {"TextParam", "EmptyRowCount", "空行数", KeyKind::Text, "10"},
        {"TextParam", "FeedDotCount", "走纸点数", KeyKind::Text, "100"},
        {"TextParam", "MultiColumn", "排列", KeyKind::List, "1", {QStringLiteral("一排"), QStringLiteral("二排")}},
        {"BarCodeParam", "BarCodeStartY", "条码起始Y", KeyKind::Text, "0"},
        {"BarCodeParam", "BarCodeType", "条码类型", KeyKind::Choice, "128", barcodeTypes()},
        {"BarCodeParam", "BarCodeHeight", "条码高度", KeyKind::Text, "64"},
        {"BarCodeParam", "BarCodesiRotationAngle", "条码旋转", KeyKind::Text, "0"},
        {"BarCodeParam", "BarCodeNarrowScale", "窄条宽度", KeyKind::Text, "2"},
        {"BarCodeParam", "BarCodeWideScale", "宽条宽度", KeyKind::Text, "2"},
        {"BarCodeParam", "PrintHRI", "打印码文", KeyKind::Flag, "1"},
        {"QrCodeParam", "QrCodeStartX", "二维码X", KeyKind::Number, "100"},
        {"QrCodeParam", "QrCodeEccLevel", "纠错等级", KeyKind::Choice, "Q 25%",
         {QStringLiteral("L 7%"), QStringLiteral("M 15%"), QStringLiteral("Q 25%"), QStringLiteral("H 30%")}},
        {"QrCodeParam", "QrCodeWidth", "单元宽度", KeyKind::Number, "7"},
        {"QrCodeParam", "QrCodeRotation", "二维码旋转", KeyKind::Number, "0"},
        {"QrCodeParam", "QrCodeModel", "二维码模式", KeyKind::Choice, "M1", {QStringLiteral("M1"), QStringLiteral("M2")}},
        {"QrCodeParam", "QrCodeMask", "掩码", KeyKind::Choice, "S7",
         {QStringLiteral("S0"), QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3"), QStringLiteral("S4"),
          QStringLiteral("S5"), QStringLiteral("S6"), QStringLiteral("S7"), QStringLiteral("S8")}},
    };
    return defs;
}

const QStringList& initialTemplate()
{
    static const QStringList lines = {
        QStringLiteral("产品名称:"), QStringLiteral("    [商品名称]"), QStringLiteral("编号:[商品编号]"),
        QStringLiteral("规格:[规格]"), QStringLiteral("型号:[型号]"), QStringLiteral("颜色:[颜色]"),
        QStringLiteral("产品等级:一等品"), QStringLiteral("产地:[产地]"), QStringLiteral("备注:[备注]"),
        QStringLiteral("@[条码]"), QStringLiteral("#零售价￥:[零售价]")};
    return lines;
}

int toIntOr(const QString& text, int def)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : def;
}

} // namespace tsclabels

struct TfrmTSCPrintSetup::Private {
    TTscBillHeader header;
    TTscBillGrid grid;
    int row = 0;
    QString printerName;
    std::map<QString, QWidget*> controls;
};

TfrmTSCPrintSetup::TfrmTSCPrintSetup(QWidget* parent) : TfrmBaseForm(parent), d(new Private)
{
    using namespace tsclabels;
    setObjectName(QStringLiteral("frmTSCPrintSetup"));
    setWindowTitle(QStringLiteral("TSC打印机设置"));
    auto* root = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    cbxPrintFileNum = new QComboBox(this);
    cbxPrintFileNum->setObjectName(QStringLiteral("cbxPrintFileNum"));
    cbxPrintFileNum->setEditable(true);
    cbxPrintFileNum->addItems({QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"),
                               QStringLiteral("五"), QString(), QStringLiteral("80-60一列"), QStringLiteral("40-40二列"),
                               QStringLiteral("30-40二列")});
    top->addRow(QStringLiteral("样式"), cbxPrintFileNum);
    edtPrinterName = new QLineEdit(this);
    edtPrinterName->setObjectName(QStringLiteral("edtPrinterName"));
    top->addRow(QStringLiteral("打印机名称"), edtPrinterName);
    root->addLayout(top);

    auto* groups = new QHBoxLayout;
    std::map<QString, QFormLayout*> forms;
    for (const char* section : {"SetupParam", "TextParam", "BarCodeParam", "QrCodeParam"}) {
        auto* box = new QGroupBox(QLatin1String(section), this);
        forms[QLatin1String(section)] = new QFormLayout(box);
        groups->addWidget(box);
    }
    root->addLayout(groups);
    for (const KeyDef& def : keyDefs()) {
        QWidget* w = nullptr;
        switch (def.kind) {
        case KeyKind::List:
        case KeyKind::Choice:
        case KeyKind::Font: {
            auto* c = new QComboBox(this);
            c->addItems(def.items);
            w = c;
            break;
        }
        case KeyKind::Flag:
            w = new QCheckBox(QString::fromUtf8(def.label), this);
            break;
        default:
            w = new QLineEdit(this);
        }
        w->setObjectName(QLatin1String(def.key));
        d->controls[QLatin1String(def.key)] = w;
        forms[QLatin1String(def.section)]->addRow(def.kind == KeyKind::Flag ? QString() : QString::fromUtf8(def.label), w);
    }

    mmTemplate = new QPlainTextEdit(this);
    mmTemplate->setObjectName(QStringLiteral("mmTemplate"));
    mmTemplate->setPlainText(initialTemplate().join(QLatin1Char('\n')));
    root->addWidget(mmTemplate);
    for (const char* hint : {"提示:[]中的名称和单据表格列名称相同。", "@开头为条码行  $为二维码  #为加粗行",
                             "序列号使用 [商品序列号]  [序列备注]"})
        root->addWidget(new QLabel(QString::fromUtf8(hint), this));

    auto* buttons = new QHBoxLayout;
    auto button = [&](QPushButton*& b, const char* name, const char* caption, void (TfrmTSCPrintSetup::*slot)()) {
        b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
    };
    button(btnSetup, "btnSetup", "设置参数", &TfrmTSCPrintSetup::btnSetupClick);
    button(btnHome, "btnHome", "对齐", &TfrmTSCPrintSetup::btnHomeClick);
    button(btnPrint, "btnPrint", "打印测试", &TfrmTSCPrintSetup::btnPrintClick);
    button(bbYes, "bbYes", "确定(&Y)", &TfrmTSCPrintSetup::bbYesClick);
    button(bbCancel, "bbCancel", "取消(&C)", &TfrmTSCPrintSetup::bbCancelClick);
    root->addLayout(buttons);
    connect(edtPrinterName, &QLineEdit::textChanged, this, [this] { edtPrinterNameChange(); });
    FormCreate();
    connect(cbxPrintFileNum, &QComboBox::currentTextChanged, this, [this] { cbxPrintFileNumChange(); });
}

TfrmTSCPrintSetup::~TfrmTSCPrintSetup() { delete d; }

QWidget* TfrmTSCPrintSetup::control(const QString& key) const
{
    const auto it = d->controls.find(key);
    return it == d->controls.end() ? nullptr : it->second;
}

void TfrmTSCPrintSetup::FormCreate()
{
    TfrmBaseForm::FormCreate();
    if (auto* fonts = qobject_cast<QComboBox*>(control(QStringLiteral("FontName"))))
        fonts->addItems(QFontDatabase::families());
}

void TfrmTSCPrintSetup::Prepare(const TTscBillHeader& header, const TTscBillGrid& grid, int row)
{
    d->header = header;
    d->grid = grid;
    d->row = row;
    const QSignalBlocker block(cbxPrintFileNum);
    cbxPrintFileNum->setCurrentText(TscLabelStyle(header.LabelName));
    loadFiles();
}

void TfrmTSCPrintSetup::loadFiles()
{
    using namespace tsclabels;
    const QString style = cbxPrintFileNum->currentText();
    const LabelSettings s(TscSettingsFile(d->header.LabelName, style));
    edtPrinterName->setText(s.text("Printer", "PrinterName", QStringLiteral("USB")));
    for (const KeyDef& def : keyDefs()) {
        QWidget* w = control(QLatin1String(def.key));
        const QString def0 = QString::fromUtf8(def.dialogDefault);
        switch (def.kind) {
        case KeyKind::List: {
            auto* c = static_cast<QComboBox*>(w);
            const int pos = s.number(def.section, def.key, def0.toInt());
            c->setCurrentIndex(pos >= 0 && pos < c->count() ? pos : def0.toInt());
            break;
        }
        case KeyKind::Choice: {
            auto* c = static_cast<QComboBox*>(w);
            const int pos = c->findText(s.text(def.section, def.key, def0));
            c->setCurrentIndex(pos >= 0 ? pos : 0);
            break;
        }
        case KeyKind::Font: {
            auto* c = static_cast<QComboBox*>(w);
            int pos = c->findText(s.text(def.section, def.key, def0));
            if (pos < 0)
                pos = c->findText(QStringLiteral("Arial"));
            c->setCurrentIndex(pos >= 0 ? pos : 0);
            break;
        }
        case KeyKind::Flag:
            static_cast<QCheckBox*>(w)->setChecked(s.flag(def.section, def.key, def0 != QLatin1String("0")));
            break;
        default:
            static_cast<QLineEdit*>(w)->setText(s.text(def.section, def.key, def0));
        }
    }
    QString templ;
    if (readTemplate(TscTemplateFile(d->header.LabelName, style), templ))
        mmTemplate->setPlainText(templateLines(templ).join(QLatin1Char('\n')));
}

void TfrmTSCPrintSetup::saveFiles()
{
    using namespace tsclabels;
    const QString style = cbxPrintFileNum->currentText();
    WriteClientIni(QStringLiteral("FileNum") + d->header.LabelName, style, kConfigSection);
    QDir().mkpath(reportFolder());
    {
        QSettings ini(TscSettingsFile(d->header.LabelName, style), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Printer/PrinterName"), edtPrinterName->text());
        for (const KeyDef& def : keyDefs()) {
            QWidget* w = control(QLatin1String(def.key));
            QString value;
            switch (def.kind) {
            case KeyKind::List:
                value = QString::number(static_cast<QComboBox*>(w)->currentIndex());
                break;
            case KeyKind::Choice:
            case KeyKind::Font:
                value = static_cast<QComboBox*>(w)->currentText();
                break;
            case KeyKind::Flag:
                value = static_cast<QCheckBox*>(w)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
                break;
            case KeyKind::Number:
                value = QString::number(toIntOr(static_cast<QLineEdit*>(w)->text(), QByteArray(def.dialogDefault).toInt()));
                break;
            default:
                value = static_cast<QLineEdit*>(w)->text();
            }
            ini.setValue(QLatin1String(def.section) + QLatin1Char('/') + QLatin1String(def.key), value);
        }
        ini.sync();
    }
    QFile f(TscTemplateFile(d->header.LabelName, style));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(ToDeviceText(mmTemplate->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

void TfrmTSCPrintSetup::edtPrinterNameChange() { d->printerName = edtPrinterName->text().trimmed(); }

void TfrmTSCPrintSetup::cbxPrintFileNumChange() { loadFiles(); }

void TfrmTSCPrintSetup::btnSetupClick()
{
    using tsclabels::toIntOr;
    auto text = [this](const char* key) { return static_cast<QLineEdit*>(control(QLatin1String(key)))->text(); };
    auto position = [this](const char* key) { return static_cast<QComboBox*>(control(QLatin1String(key)))->currentIndex(); };
    TscOpenPort(d->printerName);
    TscDirection(position("Direction"));
    TscReference(toIntOr(text("ReferenceX"), 0), toIntOr(text("ReferenceY"), 0));
    TscSetup(text("LabelWidth"), text("LabelHeight"), text("PrintSpeed"), text("Density"),
             QString::number(position("LabelType")), text("VerticalClearance"), text("VerticalClearanceOffset"));
    if (static_cast<QCheckBox*>(control(QStringLiteral("NoBackFeed")))->isChecked())
        TscNoBackFeed();
    TscClosePort();
}

void TfrmTSCPrintSetup::btnHomeClick()
{
    TscOpenPort(d->printerName);
    TscSendCommand(QStringLiteral("HOME"));
    TscClosePort();
}

void TfrmTSCPrintSetup::btnPrintClick()
{
    saveFiles();
    PrintTSCLabels(d->header, d->grid, d->row, true);
}

void TfrmTSCPrintSetup::bbYesClick()
{
    saveFiles();
    accept();
}

void TfrmTSCPrintSetup::bbCancelClick() { reject(); }

void ShowTSCPrintSetup(const TTscBillHeader& header, const TTscBillGrid& grid, int row)
{
    TfrmTSCPrintSetup dialog;
    dialog.Prepare(header, grid, row);
    ExecModal(dialog);
}
