/*
 * Builds one page widget inside the MDI viewport, unpacks the page archive into a temporary work
 * folder and loads its start page with a query that depends on brand, trade and deploy mode.
 * Client settings decide whether the HTML or a background picture is shown. An event filter on the
 * viewport keeps the page's size in step, and filters on the browser turn clicked links into menu
 * commands or page changes and hold back Ctrl keys. The work folder lives as long as the widget:
 * it is emptied before unpacking and deleted by the destructor.
 */
#include "shell/uWebNavigate.h"

#include "admin/CustomSettings.h"
#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/util/CodeUtils.h"
#include "core/util/FileUtils.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The viewport owns the page as its child. QPointer turns null by itself when that parent destroys
// it, so no stale pointer is handed out.
QPointer<TfrmWebNavigate>& navigatePage()
{
    static QPointer<TfrmWebNavigate> page;
    return page;
}

// The archive's password is a brand setting of this build.
const QString kNavArchivePassword = QStringLiteral("TovraNavigate955");
const QString kNavClientConfig = QStringLiteral("ClientConfig");

// The comparison is exact: "True" switches the option on, while "true" or "1" counts as off.
bool navClientFlag(const char* key, const char* def)
{
    return ReadClientIni(QString::fromLatin1(key), QString::fromLatin1(def), kNavClientConfig) == QLatin1String("True");
}

// The picture that comes with the page: a plain gradient in the window colour.
QPixmap navBuiltInPicture()
{
    QPixmap p(800, 600);
    QPainter painter(&p);
    QLinearGradient g(0, 0, 0, 600);
    g.setColorAt(0, QColor(0xF5, 0xF8, 0xFC));
    g.setColorAt(1, QColor(0xC8, 0xD8, 0xEA));
    painter.fillRect(p.rect(), g);
    return p;
}

// An unset name and a picture that fails to load both end at the gradient, so callers need no
// check for a null pixmap.
QPixmap navBackPicture()
{
    const QString file = ReadClientIni(QStringLiteral("BackPicture"), QString(), kNavClientConfig);
    QPixmap p;
    if (!file.isEmpty() && p.load(file))
        return p;
    return navBuiltInPicture();
}

// Deploy modes 'p' and 's' show the picture whatever UseWebNavigate says; the setting counts only
// in the other modes.
bool navDiagramMode() { return AppInfo().DeployMode != 'p' && AppInfo().DeployMode != 's'; }

} // namespace

TfrmWebNavigate::TfrmWebNavigate(TfrmMainWindow& main, QMdiArea& area)
    : QWidget(area.viewport()), m_main(main), m_area(area)
{
    setObjectName(QStringLiteral("frmWebNavigate"));
    setWindowTitle(QStringLiteral("导航图"));
    setProperty("Tag", 999);
    // Needed for LoadBackground: a child widget paints the Window brush of its palette only with
    // this set.
    setAutoFillBackground(true);
    imgBack = new QLabel(this);
    imgBack->setObjectName(QStringLiteral("imgBack"));
    imgBack->setAlignment(Qt::AlignCenter);
    imgBack->setPixmap(navBuiltInPicture());
    imgBack->hide();
    pnlWebBrowser = new QWidget(this);
    pnlWebBrowser->setObjectName(QStringLiteral("pnlWebBrowser"));
    WebBrowser = new QTextBrowser(pnlWebBrowser);
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    WebBrowser->setFrameShape(QFrame::NoFrame); // the body's border removed
    // The browser must not follow links itself; eventFilter sees the click first and decides
    // between a menu command and another page.
    WebBrowser->setOpenLinks(false);
    // Focus only on a click, so that the page never takes the keyboard from the windows.
    WebBrowser->setFocusPolicy(Qt::ClickFocus);
    WebBrowser->installEventFilter(this);
    WebBrowser->viewport()->installEventFilter(this);
    auto* inner = new QVBoxLayout(pnlWebBrowser);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(WebBrowser);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(imgBack);
    layout->addWidget(pnlWebBrowser);
    // The area resizes its viewport without telling this widget, so the resize is caught here.
    m_area.viewport()->installEventFilter(this);
    FormCreate();
    LayoutInMainWindow();
    // A new child is stacked above its siblings; lowering it before the first show keeps windows
    // already open in front.
    lower();
    show();
}

TfrmWebNavigate::~TfrmWebNavigate()
{
    if (QFileInfo::exists(WorkFolder()))
        DeletePath(WorkFolder());
}

QString TfrmWebNavigate::GetMaskKind1(const QString& e)
{
    if (QStringList{"BZ", "FZ", "MY", "SP", "YY", "YX", "NZ", "IT", "SC"}.contains(e))
        return QStringLiteral("?1,1,1,1,1,1,1,1,0,0,0,0,1");
    if (QStringList{"CY", "CM"}.contains(e))
        return QStringLiteral("?1,1,1,1,1,1,1,1,1,0,0,0,0,1");
    if (e == QLatin1String("QX"))
        return QStringLiteral("?1,1,1,1,1,1,1,0,1,0,0,0,0,1");
    return QStringLiteral("?0,0,0,1,1,1,1,1,1,0,0,0,0,1");
}

// An empty result means no mask: with kind 2, "BZ" gives nothing in any mode, and "YY" gives a
// mask only in mode 'd'.
QString TfrmWebNavigate::GetMaskKind2(const QString& e, QChar mode)
{
    if (e == QLatin1String("FZ"))
        return QStringLiteral("?1,1,1,1,1,1,0,0");
    if ((e == QLatin1String("YY") || e == QLatin1String("YX")) && mode == QLatin1Char('d'))
        return QStringLiteral("?1,1,0,1,1,1,1,1");
    return QString();
}

// Only three trades have a mask of their own here. Any other falls back to kind 1, so "QX" gets
// the same text under both kinds.
QString TfrmWebNavigate::GetMaskKind3(const QString& e)
{
    if (QStringList{"BZ", "FZ", "MY"}.contains(e))
        return QStringLiteral("?1,1,1,1,1,1,1,1,1,1");
    return GetMaskKind1(e);
}

QString TfrmWebNavigate::MaskQuery(int oemKind, const QString& edition, QChar mode)
{
    switch (oemKind) {
    case 1: return GetMaskKind1(edition);
    case 2: return GetMaskKind2(edition, mode);
    case 3: return GetMaskKind3(edition);
    default: return QString();
    }
}

QString TfrmWebNavigate::ArchiveFile()
{
    return GetExePath() + Brand().PictureBaseName + AppInfo().IndustryCode + QStringLiteral(".Dll");
}

QString TfrmWebNavigate::ArchivePassword() { return kNavArchivePassword; }

// Put together again at each call. Unpacking, start page and deletion meet in the same folder only
// while both helpers return the same text throughout the run.
QString TfrmWebNavigate::WorkFolder() { return GetTempDir() + GetTempDownloadFolder(); }

// The archive has to contain a top folder named like the archive itself without its extension. For
// base name B and trade FZ the page is BFZ/Index.htm under the work folder.
QString TfrmWebNavigate::StartPage()
{
    return QDir::cleanPath(WorkFolder() + QLatin1Char('/') + Brand().PictureBaseName + AppInfo().IndustryCode
                           + QStringLiteral("/Index.htm"));
}

void TfrmWebNavigate::FormCreate()
{
    EnsureClientFiles(2);
    // Cleared before unpacking, so that files left from earlier do not mix with those of the
    // archive.
    if (QFileInfo::exists(WorkFolder()))
        DeletePath(WorkFolder());
    if (QFileInfo::exists(ArchiveFile()))
        UnzipFiles(ArchiveFile(), WorkFolder(), kNavArchivePassword);
    if (QFileInfo::exists(StartPage())) {
        QUrl url = QUrl::fromLocalFile(StartPage());
        const QString query = MaskQuery(Brand().BrandKind, AppInfo().IndustryCode, AppInfo().DeployMode);
        // The masks start with "?", but QUrl::setQuery wants the query without it: "?1,1,0" is
        // passed as "1,1,0".
        if (!query.isEmpty())
            url.setQuery(query.mid(1));
        WebBrowser->setSource(url);
    }
    InitBackground();
}

// Exactly one of the two panels is shown. The setting is read at each call, so a change takes
// effect with the next LoadBackground.
void TfrmWebNavigate::showPanel()
{
    const bool diagram = navDiagramMode() && navClientFlag("UseWebNavigate", "True");
    pnlWebBrowser->setVisible(diagram);
    imgBack->setVisible(!diagram);
}

void TfrmWebNavigate::InitBackground()
{
    const QPixmap picture = navBackPicture();
    imgBack->setPixmap(picture);
    showPanel();
    // Runs in the constructor, before the page is shown, when isVisible() would still be false for
    // each child. isVisibleTo asks whether the panel would appear once this widget does.
    if (!pnlWebBrowser->isVisibleTo(this)) {
        imgBack->setScaledContents(true);
    }
}

void TfrmWebNavigate::LoadBackground()
{
    QPalette p = palette();
    p.setBrush(QPalette::Window, QBrush(navBackPicture()));
    setPalette(p);
    imgBack->setPixmap(navBackPicture());
    showPanel();
}

void TfrmWebNavigate::LayoutInMainWindow()
{
    // The viewport is the client area less the toolbars and the tab strip, which is what the
    // toolbar allowance of the page's own layout stands for.
    setGeometry(QRect(QPoint(0, 0), m_area.viewport()->size()));
    lower();
}

void TfrmWebNavigate::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (navClientFlag("AutoMaxWindows", "True") || (screen() && screen()->size().width() < 1024))
        LayoutInMainWindow();
}

// Menu commands are tried first. Anything else is resolved against the current page, so "Sub.htm"
// on a page ".../Index.htm" opens ".../Sub.htm".
bool TfrmWebNavigate::WebBrowserBeforeNavigate2(const QString& address)
{
    if (OpenMenuLink(address))
        return true;
    WebBrowser->setSource(WebBrowser->source().resolved(QUrl(address)));
    return false;
}

bool TfrmWebNavigate::OpenMenuLink(const QString& address)
{
    QString target = address.toUpper();
    target.remove(QStringLiteral("OPEN://"));
    target.remove(QLatin1Char('/'));
    for (QAction* item : m_main.findChildren<QAction*>()) {
        // Submenu titles, unnamed actions and actions FindItem does not know are passed over; of
        // the rest, the first with the caption wins.
        if (item->menu() || item->objectName().isEmpty() || !m_main.FindItem(item->objectName()))
            continue;
        if (QStringLiteral("《") + item->text() + QStringLiteral("》") == target) {
            ClickNavigateItem(item);
            return true;
        }
    }
    return false;
}

// A hidden command and a disabled one each get their own message. A link therefore reaches no
// command that the menu itself would refuse.
void TfrmWebNavigate::ClickNavigateItem(QAction* item)
{
    QString answer;
    if (!item->isVisible())
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("该版本没有此功能，或你没有权限使用此功能，详情请咨询当地服务机构！"),
                        QStringLiteral("myok"), answer, QStringLiteral("info"));
    else if (item->isEnabled())
        item->trigger();
    else
        ShowMessageForm(QStringLiteral("提示"), NoCanMessage(), QStringLiteral("myok"), answer, QStringLiteral("info"));
}

bool TfrmWebNavigate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area.viewport()) {
        if (event->type() == QEvent::Resize)
            LayoutInMainWindow();
        // The resize is only observed; returning false lets the area handle it as well.
        return false;
    }
    if (watched == WebBrowser->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QString href = WebBrowser->anchorAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (!href.isEmpty()) {
            WebBrowserBeforeNavigate2(href);
            // The release is swallowed on a link, since it has been dealt with; elsewhere it
            // passes on to the browser.
            return true;
        }
        return false;
    }
    if (watched == WebBrowser && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        // With Ctrl held a letter or digit is the main menu's shortcut, never the browser's;
        // other keys with Ctrl go nowhere.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & Qt::ControlModifier) {
            const int k = key->key();
            const bool shortcut = (k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9);
            if (k == Qt::Key_Control)
                return false;
            // Qt sends ShortcutOverride before looking up shortcuts. Ignored, Ctrl+C goes to the
            // shortcut map instead of the browser's copy; accepted, Ctrl+Plus comes back as a
            // KeyPress, which the return below swallows.
            if (event->type() == QEvent::ShortcutOverride) {
                if (shortcut)
                    key->ignore(); // the shortcut map takes it to the main window
                else
                    key->accept();
                return true;
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Both arguments count only when a page is created; while one lives it is returned unchanged.
TfrmWebNavigate* ShowWebNavigate(TfrmMainWindow& main, QMdiArea& area)
{
    if (!navigatePage())
        navigatePage() = new TfrmWebNavigate(main, area);
    return navigatePage();
}

TfrmWebNavigate* WebNavigate() { return navigatePage(); }
