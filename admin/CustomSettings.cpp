/*
 * Two settings dialogs, one for a custom program title with an opening picture and one for the
 * modules shown on a navigation diagram, with the functions that read the same settings back. The
 * title dialog loads its fields from the trade ini in its constructor and writes them back on
 * confirm, saving the picture as a JPEG file beside them. The navigation dialog turns strings of
 * '1' and '0' into a grid of check boxes and builds the strings again on confirm. Both sides
 * depend on one module table, whose order fixes the column, the key number and the character
 * position of each module.
 */
#include "admin/CustomSettings.h"

#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/util/IniFile.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCustomClientConfig = QStringLiteral("ClientConfig");
const QString kCustomNavigateConfig = QStringLiteral("NavigateConfig");

// One column of the navigation grid. The defaults string needs exactly one character for each
// entry in items, because saving takes its length from defaults and looks up a check box for each
// position.
struct TModule {
    const char* caption;
    const char* defaults;
    QStringList items;
};

const QList<TModule>& customModules()
{
    // The order is part of the stored format: the module at index 0 is character 0 of "Top" and
    // owns key "Top1". Moving or inserting an entry would give saved strings a different meaning,
    // and a sixth module would also need longer "Top" strings than the five characters used below.
    static const QList<TModule> list{
        {"总部管理", "111111111",
         {QStringLiteral("进货管理"), QStringLiteral("销售管理"), QStringLiteral("库存管理"), QStringLiteral("钱流管理"),
          QStringLiteral("财务管理"), QStringLiteral("工资管理"), QStringLiteral("客户关系"), QStringLiteral("维修管理"),
          QStringLiteral("系统维护")}},
        {"门店管理", "111", {QStringLiteral("配货管理"), QStringLiteral("零售管理"), QStringLiteral("库存管理")}},
        {"自营店管理", "111", {QStringLiteral("配货管理"), QStringLiteral("零售管理"), QStringLiteral("库存管理")}},
        {"加盟店管理", "111", {QStringLiteral("配货管理"), QStringLiteral("零售管理"), QStringLiteral("库存管理")}},
        {"分公司管理", "1", {QStringLiteral("设置流程")}},
    };
    return list;
}

// A string shorter than the module's item list is accepted, and the missing positions count as
// off. With "101", position 0 is on, position 1 is off and position 5 is off without being read.
bool customCharOn(const QString& text, int position) { return position < text.size() && text.at(position) == QLatin1Char('1'); }

} // namespace

QString OpeningPictureFile()
{
    // completeBaseName drops only the last suffix, so a program file "shop.v2.exe" gives
    // "shop.v2.jpg". No separator is added here, so the workstation folder has to end with one.
    return GetWorkstationFolder() + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
           + QStringLiteral(".jpg");
}

QString DefaultNoCanMessage() { return QStringLiteral("该功能暂不可用，或您没有使用此功能的权限，请与系统管理员联系！"); }

namespace {
// Read once; the settings dialog replaces it at once.
QString& customRunningNoCanMessage()
{
    static QString text = ReadClientIni(QStringLiteral("NoCanMessage"), DefaultNoCanMessage(), kCustomNavigateConfig);
    return text;
}
} // namespace

// Returns the copy held in memory, so a text confirmed in the navigation dialog is seen by the
// next caller without reading the ini again.
QString NoCanMessage() { return customRunningNoCanMessage(); }

QString NavigateModules(int module)
{
    // Module 0 stands for the modules themselves; 1 to 5 ask for the items of one module.
    if (module == 0)
        return ReadClientIni(QStringLiteral("Top"), QStringLiteral("11111"), kCustomNavigateConfig);
    const QString& e = AppInfo().IndustryCode;
    // The fixed strings below win over the ini, so for these profiles a saved "Top1" has no effect
    // on what is returned. They hold ten characters while the dialog has nine items for module 1,
    // so the dialog ignores the tenth.
    if (module == 1) {
        if (e == QLatin1String("YY") && AppInfo().DeployMode == 'b')
            return QStringLiteral("0111110111");
        if (e == QLatin1String("YY") && AppInfo().DeployMode == 'd')
            return QStringLiteral("1101110111");
        if (Brand().BrandKind == 2 && QStringList{"FZ", "MY", "SP", "NZ"}.contains(e))
            return QStringLiteral("1111111111");
    }
    // Modules count from 1 and the table from 0, hence the shift: module 2 reads key "Top2" and
    // falls back to the entry at index 1, "111".
    return ReadClientIni(QStringLiteral("Top%1").arg(module), QString::fromLatin1(customModules().value(module - 1).defaults),
                         kCustomNavigateConfig);
}

// ---- Personal title ----

TfrmEditCustomSoftTitle::TfrmEditCustomSoftTitle(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditCustomSoftTitle"));
    setWindowTitle(QStringLiteral("用户个性化设置"));
    edtShortName = new QLineEdit(ReadTradeIni(QStringLiteral("SoftTitle"), QString(), kCustomClientConfig), this);
    edtShortName->setObjectName(QStringLiteral("edtShortName"));
    cbxUseCustomPic = new QCheckBox(QStringLiteral("使用自定义启动界面"), this);
    cbxUseCustomPic->setObjectName(QStringLiteral("cbxUseCustomPic"));
    // The flag is stored as text and compared exactly, so any value other than "True", including
    // "true" or "1", leaves the box unchecked. bbYesClick writes the same spelling.
    cbxUseCustomPic->setChecked(ReadTradeIni(QStringLiteral("UseCustomPic"), QStringLiteral("False"), kCustomClientConfig)
                                == QLatin1String("True"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setMinimumSize(320, 200);
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the dialog watches the label's mouse events in eventFilter
    // to open the file chooser.
    Image1->installEventFilter(this);
    if (QFileInfo::exists(OpeningPictureFile()))
        LoadPicture(OpeningPictureFile());
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("软件名称："), edtShortName);
    form->addRow(cbxUseCustomPic);
    bbYes = new QPushButton(QStringLiteral("确定(&S)"), this);
    bbCancel = new QPushButton(QStringLiteral("退出"), this);
    bbYes->setObjectName(QStringLiteral("bbYes"));
    bbCancel->setObjectName(QStringLiteral("bbCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbYes);
    buttons->addWidget(bbCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(Image1, 1);
    top->addLayout(buttons);
    connect(bbYes, &QPushButton::clicked, this, &TfrmEditCustomSoftTitle::bbYesClick);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmEditCustomSoftTitle::LoadPicture(const QString& file)
{
    // A file that cannot be decoded leaves the former picture, its path and m_hasPicture as they
    // were, so a bad pick does not lose an earlier good one.
    const QImage image(file);
    if (image.isNull())
        return;
    // Scaling to the minimum size instead of the current size keeps the preview the same before
    // and after layout. A 1600x800 picture becomes 320x160, as the width is the tighter limit.
    Image1->setPixmap(QPixmap::fromImage(image).scaled(Image1->minimumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Only the path is remembered; bbYesClick reads the file again at full size, so the scaled
    // preview is never what gets saved.
    Image1->setProperty("file", file);
    m_hasPicture = true;
}

bool TfrmEditCustomSoftTitle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        const QString file = QFileDialog::getOpenFileName(
            this, QString(), QString(),
            QStringLiteral("All (*.jpg *.jpeg *.bmp *.ico *.emf *.wmf);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg)"));
        if (!file.isEmpty())
            LoadPicture(file);
        // The release is consumed even when the chooser was cancelled; other events go on to the
        // base class.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmEditCustomSoftTitle::bbYesClick()
{
    WriteTradeIni(QStringLiteral("SoftTitle"), edtShortName->text(), kCustomClientConfig);
    WriteTradeIni(QStringLiteral("UseCustomPic"), cbxUseCustomPic->isChecked() ? QStringLiteral("True") : QStringLiteral("False"),
                  kCustomClientConfig);
    const QString source = Image1->property("file").toString();
    // The constructor loads the current opening picture through the same method, so an unchanged
    // picture has the target as its source. Comparing absolute paths avoids compressing that JPEG
    // again on each confirm.
    if (m_hasPicture && QFileInfo(source).absoluteFilePath() != QFileInfo(OpeningPictureFile()).absoluteFilePath())
        QImage(source).save(OpeningPictureFile(), "JPG");
    accept();
}

// ---- Navigation diagram ----

TfrmEditCustomNavigate::TfrmEditCustomNavigate(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditCustomNavigate"));
    setWindowTitle(QStringLiteral("用户导航图设置"));
    auto* group = new QGroupBox(QStringLiteral("定制导航图功能"), this);
    auto* grid = new QGridLayout(group);
    const QString top = NavigateModules(0);
    for (int m = 1; m <= customModules().size(); ++m) {
        const TModule& module = customModules()[m - 1];
        auto* box = new QCheckBox(QString::fromUtf8(module.caption), group);
        // Top and Item find the boxes by these names, so the patterns here and there must stay the
        // same.
        box->setObjectName(QStringLiteral("cbxTop_%1").arg(m));
        box->setProperty("Tag", m);
        box->setChecked(customCharOn(top, m - 1));
        grid->addWidget(box, 0, m - 1);
        const QString items = NavigateModules(m);
        for (int i = 1; i <= module.items.size(); ++i) {
            auto* item = new QCheckBox(module.items[i - 1], group);
            item->setObjectName(QStringLiteral("cbxLeft_%1_%2").arg(m).arg(i));
            item->setProperty("Tag", m);
            item->setChecked(customCharOn(items, i - 1));
            // Items of a module that is off still show their saved state but cannot be changed
            // until the module is turned on.
            item->setEnabled(box->isChecked());
            grid->addWidget(item, i, m - 1);
        }
        // clicked fires for the user's clicks but not for setChecked, so filling the boxes above
        // and resetting them in bbDefaultClick do not start topChanged by themselves.
        connect(box, &QCheckBox::clicked, this, [this, m] { topChanged(m); });
    }
    Memo1 = new QPlainTextEdit(NoCanMessage(), this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    bbYes = new QPushButton(QStringLiteral("确定(&S)"), this);
    bbCancel = new QPushButton(QStringLiteral("退出"), this);
    bbDefault = new QPushButton(QStringLiteral("默认"), this);
    bbYes->setObjectName(QStringLiteral("bbYes"));
    bbCancel->setObjectName(QStringLiteral("bbCancel"));
    bbDefault->setObjectName(QStringLiteral("bbDefault"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bbDefault);
    buttons->addStretch();
    buttons->addWidget(bbYes);
    buttons->addWidget(bbCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(new QLabel(QStringLiteral("导航图上没有该功能时提示内容"), this));
    layout->addWidget(Memo1);
    layout->addLayout(buttons);
    connect(bbYes, &QPushButton::clicked, this, &TfrmEditCustomNavigate::bbYesClick);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbDefault, &QPushButton::clicked, this, &TfrmEditCustomNavigate::bbDefaultClick);
}

QCheckBox* TfrmEditCustomNavigate::Top(int module) const
{
    return findChild<QCheckBox*>(QStringLiteral("cbxTop_%1").arg(module));
}

QCheckBox* TfrmEditCustomNavigate::Item(int module, int item) const
{
    return findChild<QCheckBox*>(QStringLiteral("cbxLeft_%1_%2").arg(module).arg(item));
}

void TfrmEditCustomNavigate::topChanged(int module)
{
    const bool on = Top(module)->isChecked();
    // Items are numbered without gaps from 1, and the loop ends at the first name not found: for
    // module 1 that is item 10, for module 5 item 2. Turning a module on checks all its items, so
    // an earlier partial choice is not restored.
    for (int i = 1; QCheckBox* item = Item(module, i); ++i) {
        item->setChecked(on);
        item->setEnabled(on);
    }
}

void TfrmEditCustomNavigate::bbDefaultClick()
{
    for (int m = 1; m <= customModules().size(); ++m) {
        Top(m)->setChecked(true);
        // Called by hand because setChecked does not emit clicked; without it the items would keep
        // their old state.
        topChanged(m);
    }
    Memo1->setPlainText(DefaultNoCanMessage());
}

void TfrmEditCustomNavigate::bbYesClick()
{
    QString top = QStringLiteral("00000");
    for (int m = 1; m <= customModules().size(); ++m) {
        top[m - 1] = Top(m)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        // The defaults serve only as a string of the right length here; each character is then
        // overwritten. Module 2 with its second item off is written as "101".
        QString items = QString::fromLatin1(customModules()[m - 1].defaults);
        for (int i = 1; i <= items.size(); ++i)
            items[i - 1] = Item(m, i)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        WriteClientIni(QStringLiteral("Top%1").arg(m), items, kCustomNavigateConfig);
    }
    WriteClientIni(QStringLiteral("Top"), top, kCustomNavigateConfig);
    WriteClientIni(QStringLiteral("NoCanMessage"), Memo1->toPlainText(), kCustomNavigateConfig);
    // Replaces the text in memory along with the ini, since the ini value is read just once per
    // run.
    customRunningNoCanMessage() = Memo1->toPlainText();
    accept();
}

void ShowCustomSoftTitle()
{
    TfrmEditCustomSoftTitle dialog;
    ExecModal(dialog);
}

void ShowCustomNavigate()
{
    TfrmEditCustomNavigate dialog;
    ExecModal(dialog);
}
