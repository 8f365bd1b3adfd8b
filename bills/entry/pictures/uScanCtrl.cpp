#include "bills/entry/pictures/uScanCtrl.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The stand-in camera: what a real one answers, and a test card for a photo.
class SimulatedScanCtrl : public TScanCtrlDevice {
public:
    QVariant Invoke(int dispId, const QVariantList& args) override
    {
        const int i = args.isEmpty() ? 0 : args[0].toInt();
        switch (dispId) {
        case 3: m_video = true; return {};
        case 4: m_video = false; return {};
        case 5: return int(std::size(kSizes));
        case 6: return i >= 0 && i < int(std::size(kSizes)) ? kSizes[i].width() : 0;
        case 7: return i >= 0 && i < int(std::size(kSizes)) ? kSizes[i].height() : 0;
        case 8: return 8;
        case 9: return capture(args.value(0).toString());
        case 10: m_resolution = std::clamp(i, 0, int(std::size(kSizes)) - 1); return true;
        case 11: case 12: case 13: case 92: case 93: return true;
        case 40: return 1;
        case 41: return i == 0 ? QStringLiteral("模拟高拍仪") : QString();
        case 42: return i == 0;
        default: return {};
        }
    }

private:
    static constexpr QSize kSizes[] = {{640, 480}, {1280, 960}};

    bool capture(const QString& file) const
    {
        QImage card(kSizes[m_resolution], QImage::Format_RGB32);
        card.fill(QColor(240, 240, 232));
        QPainter p(&card);
        p.setPen(QPen(Qt::darkGray, 4));
        p.drawRect(card.rect().adjusted(16, 16, -16, -16));
        p.setFont(QFont(QStringLiteral("Sans"), card.height() / 20));
        p.drawText(card.rect(), Qt::AlignCenter,
                   QStringLiteral("模拟高拍仪\n") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        p.end();
        return card.save(file, "JPG", 90);
    }

    bool m_video = false;
    int m_resolution = 0;
};

} // namespace

TScanCtrlFactory& ScanCtrlFactory()
{
    static TScanCtrlFactory factory = []() -> std::unique_ptr<TScanCtrlDevice> {
        if (ReadClientIni(QStringLiteral("ScanCtrl"), QString(), QStringLiteral("Library"))
                .trimmed()
                .compare(QLatin1String("simulated"), Qt::CaseInsensitive)
            == 0)
            return NewSimulatedScanCtrl();
        return NewCameraScanCtrl();
    };
    return factory;
}

std::unique_ptr<TScanCtrlDevice> NewSimulatedScanCtrl() { return std::make_unique<SimulatedScanCtrl>(); }

TfrmScanCtrl::TfrmScanCtrl(std::unique_ptr<TScanCtrlDevice> device, QWidget* parent)
    : TfrmBaseForm(parent), m_device(std::move(device))
{
    setObjectName(QStringLiteral("frmScanCtrl"));
    setWindowTitle(QStringLiteral("良田高拍仪"));
    auto* h = new QHBoxLayout(this);
    ScanCtrl1 = new QLabel(this);
    ScanCtrl1->setObjectName(QStringLiteral("ScanCtrl1"));
    ScanCtrl1->setMinimumSize(633, 537);
    ScanCtrl1->setAlignment(Qt::AlignCenter);
    ScanCtrl1->setFrameShape(QFrame::Box);
    h->addWidget(ScanCtrl1, 1);
    auto* side = new QVBoxLayout;
    h->addLayout(side);
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        side->addWidget(b);
        return b;
    };
    auto list = [&](const char* name, const QString& label) {
        auto* l = new QLabel(label, this);
        side->addWidget(l);
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(false);
        side->addWidget(c);
        return c;
    };
    Button1 = button("Button1", QStringLiteral("打开视频(&O)"));
    Button2 = button("Button2", QStringLiteral("关闭视频(&C)"));
    ComboBox5 = list("ComboBox5", QStringLiteral("设备列表"));
    ComboBox1 = list("ComboBox1", QStringLiteral("分辨率"));
    ComboBox2 = list("ComboBox2", QStringLiteral("扫描尺寸"));
    ComboBox3 = list("ComboBox3", QStringLiteral("旋转角度"));
    ComboBox4 = list("ComboBox4", QStringLiteral("色彩"));
    Button5 = button("Button5", QStringLiteral("属性"));
    Button3 = button("Button3", QStringLiteral("放大"));
    Button6 = button("Button6", QStringLiteral("缩小"));
    CheckBox1 = new QCheckBox(QStringLiteral("纠偏裁边"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    side->addWidget(CheckBox1);
    CheckBox2 = new QCheckBox(QStringLiteral("去底色"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    side->addWidget(CheckBox2);
    side->addStretch(1);
    Button4 = button("Button4", QStringLiteral("拍照确定(&Y)"));
    QFont bold = Button4->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    Button4->setFont(bold);
    Button4->setMinimumHeight(48);

    connect(Button1, &QPushButton::clicked, this, [this] {
        op(3);
        ScanCtrl1->setText(ComboBox5->currentText());
    });
    connect(Button2, &QPushButton::clicked, this, [this] {
        op(4);
        ScanCtrl1->clear();
    });
    connect(Button5, &QPushButton::clicked, this, [this] { op(15); });
    connect(Button3, &QPushButton::clicked, this, [this] { op(92); });
    connect(Button6, &QPushButton::clicked, this, [this] { op(93); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(ComboBox5, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_filling)
            return;
        op(42, {qint16(i)});
        FillCaptureLists();
    });
    const struct {
        QComboBox* list;
        int dispId;
    } selections[] = {{ComboBox1, 10}, {ComboBox2, 11}, {ComboBox3, 12}, {ComboBox4, 13}};
    for (const auto& s : selections)
        connect(s.list, &QComboBox::currentIndexChanged, this, [this, id = s.dispId](int i) {
            if (!m_filling)
                op(id, {qint16(i)});
        });
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { op(101, {on}); });
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) { op(102, {on}); });
    resize(823, 577);
    FormCreate();
    if (m_device)
        m_device->AttachView(ScanCtrl1);
}

TfrmScanCtrl::~TfrmScanCtrl() = default;

QVariant TfrmScanCtrl::op(int dispId, const QVariantList& args)
{
    return m_device ? m_device->Invoke(dispId, args) : QVariant();
}

void TfrmScanCtrl::FormShow()
{
    TfrmBaseForm::FormShow();
    // Filling the lists sends no selection: the camera keeps its own defaults.
    m_filling = true;
    ComboBox5->clear();
    const int devices = op(40).toInt();
    for (int i = 0; i < devices; ++i)
        ComboBox5->addItem(op(41, {qint16(i)}).toString());
    ComboBox5->setCurrentIndex(ComboBox5->count() > 0 ? 0 : -1);
    m_filling = false;
    FillCaptureLists();
    m_filling = true;
    ComboBox3->clear();
    ComboBox3->addItems({QStringLiteral("0度"), QStringLiteral("90度"), QStringLiteral("180度"), QStringLiteral("270度")});
    ComboBox4->clear();
    ComboBox4->addItems({QStringLiteral("彩色"), QStringLiteral("灰度"), QStringLiteral("黑白")});
    ComboBox3->setCurrentIndex(0);
    ComboBox4->setCurrentIndex(0);
    m_filling = false;
    if (m_device)
        ScanCtrl1->setText(m_device->Status());
}

void TfrmScanCtrl::FillCaptureLists()
{
    const bool wasFilling = m_filling;
    m_filling = true;
    ComboBox1->clear();
    const int n = op(5).toInt();
    for (int i = 0; i < n; ++i)
        ComboBox1->addItem(QString::number(op(6, {qint16(i)}).toInt()) + QStringLiteral(" * ")
                           + QString::number(op(7, {qint16(i)}).toInt()));
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    ComboBox2->clear();
    const int sizes = op(8).toInt();
    ComboBox2->addItem(QStringLiteral("All"));
    if (sizes > 1) {
        if (sizes == 8)
            ComboBox2->addItem(QStringLiteral("A3"));
        ComboBox2->addItems({QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("A6"), QStringLiteral("A7"),
                             QStringLiteral("名片"), QStringLiteral("身份证")});
    }
    ComboBox2->addItem(QStringLiteral("自定义"));
    ComboBox2->setCurrentIndex(0);
    m_filling = wasFilling;
}

void TfrmScanCtrl::Button4Click()
{
    const QString file = GetTempFolder() + QStringLiteral("Scan")
        + QString::number(10000 + QRandomGenerator::global()->bounded(9999)) + QStringLiteral(".jpg");
    QFile::remove(file);
    op(9, {file});
    QFile f(file);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    f.close();
    // The picture is kept in memory from here: no photo stays behind in the temporary folder.
    QFile::remove(file);
    QImage photo;
    if (bytes.isEmpty() || !photo.loadFromData(bytes)) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("没有取得拍摄的图片：") + file, QStringLiteral("myok"), answer,
                        QStringLiteral("stop"));
        return;
    }
    Picture = photo;
    PictureBytes = bytes;
    Taken = true;
    accept();
}

bool CaptureScanCtrlPicture(QImage& picture, QByteArray* bytes)
{
    TScanCtrlFactory& factory = ScanCtrlFactory();
    TfrmScanCtrl dlg(factory ? factory() : nullptr, QApplication::activeWindow());
    ExecModal(dlg);
    if (!dlg.Taken)
        return false;
    picture = dlg.Picture;
    if (bytes)
        *bytes = dlg.PictureBytes;
    return true;
}
