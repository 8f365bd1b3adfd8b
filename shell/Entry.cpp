/*
 * Takes the program from its command line to the end of the message loop. PrepareProgram fills the
 * shared AppInfo and keeps the first parameter; RunProgram then shows the splash, creates the data
 * module and the main window, and runs the loop. The order matters: the splash and the window's
 * mode menus read AppInfo, and the window works through the data module until it closes.
 */
#include "shell/Entry.h"

#include "forms/FormsSetup.h"
#include "core/login/AppInfo.h"
#include "core/login/AppTitle.h"
#include "core/server/DataModule.h"
#include "shell/MainWindow_QX.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QString& firstParam()
{
    static QString value;
    return value;
}

QChar letterOf(const QString& param)
{
    // Position 1 skips the dash, so "-W" gives 'W'; a parameter of one character gives the null
    // character.
    return param.size() > 1 ? param.at(1) : QChar(0);
}

} // namespace

TCommandLine ParseCommandLine(const QStringList& params)
{
    TCommandLine line;
    if (params.isEmpty())
        return line;
    // Takes out every dash, not just the leading one: "-A-1" is kept as "A1".
    if (!params.value(0).isEmpty())
        line.firstParam = QString(params.value(0)).remove(QLatin1Char('-')).left(255);
    if (!params.value(1).isEmpty())
        line.mode = letterOf(params.value(1)).toLower();
    if (!params.value(2).isEmpty())
        line.cloud = letterOf(params.value(2)).toUpper();
    // Mode 'y' stands for two values: "-x -y" ends as mode 'w' with cloud 'Y', whatever a third
    // parameter named.
    if (params.size() >= 2 && line.mode == QLatin1Char('y')) {
        line.mode = 'w';
        line.cloud = 'Y';
    }
    return line;
}

QString GetFirstParamValue() { return firstParam(); }

bool PrepareProgram(const QStringList& params)
{
    // Has to come first, as the product title below is built from Brand().
    if (!ApplyBranding())
        return false;
    TAppInfo& info = AppInfo();
    info.IndustryCode = QStringLiteral("QX");
    info.ProgramVersion = QStringLiteral("QX9.55");
    info.ProductTitle = (Brand().BrandWord + QStringLiteral("驿车宝")).left(255);
    const TCommandLine line = ParseCommandLine(params);
    firstParam() = line.firstParam;
    info.DeployMode = line.mode;
    info.CloudFlag = line.cloud;
    return true;
}

TfrmLoginFace::TfrmLoginFace() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen)
{
    setObjectName(QStringLiteral("frmLoginFace"));
    auto* layout = new QVBoxLayout(this);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    lblVersion = new QLabel(GetRunModeName() + QLatin1Char(' ') + GetBuildText(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    const QFileInfo exe(GetExeFileName());
    // The picture lies beside the program under its base name; without it the product title is
    // shown as text.
    const QString picture = exe.absolutePath() + QLatin1Char('/') + exe.completeBaseName() + QStringLiteral(".jpg");
    if (QFileInfo::exists(picture)) {
        Image1->setPixmap(QPixmap(picture));
    } else {
        Image1->setText(AppInfo().ProductTitle);
        QFont f = Image1->font();
        f.setPointSize(24);
        Image1->setFont(f);
        Image1->setAlignment(Qt::AlignCenter);
        Image1->setMinimumSize(487, 240);
    }
    layout->addWidget(Image1, 1);
    layout->addWidget(lblVersion, 0, Qt::AlignLeft | Qt::AlignBottom);
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

int RunProgram(QApplication& app)
{
    if (!PrepareProgram(app.arguments().mid(1)))
        return 0;
    QPointer<TfrmLoginFace> splash = new TfrmLoginFace;
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    InstallMessageForms();
    InstallStandardButtonTexts();
    TDataModule1 dataModule;
    int rc = 0;
    {
        // The inner block destroys the window while dataModule still lives, because the window's
        // closing and destructor use the data module.
        TfrmMainWindow_QX window;
        window.FormCreate();
        // The window covers the desktop's work area before it is maximised, also where no
        // window manager maximises it.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            window.setGeometry(screen->availableGeometry());
        window.showMaximized();
        delete splash;
        QApplication::processEvents();
        rc = app.exec();
    }
    return rc;
}
