#pragma once
// The navigation page behind the windows of the main window: the HTML diagram of the business
// flow unpacked from the page archive, or a background picture. A diagram link
// "Open://《caption》" runs the main-menu command of that caption as the menu would.
#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QLabel;
class QMainWindow;
class QMdiArea;
class QTextBrowser;
class TfrmMainWindow;

class TfrmWebNavigate : public QWidget {
    Q_OBJECT
public:
    // Lies in the MDI area's viewport, below every window there, and fills it.
    TfrmWebNavigate(TfrmMainWindow& main, QMdiArea& area);
    ~TfrmWebNavigate() override;

    QLabel* imgBack;
    QWidget* pnlWebBrowser;
    QTextBrowser* WebBrowser;

    // The query text that tells the page's script which modules to show.
    static QString GetMaskKind1(const QString& edition);
    static QString GetMaskKind2(const QString& edition, QChar mode);
    static QString GetMaskKind3(const QString& edition);
    static QString MaskQuery(int oemKind, const QString& edition, QChar mode);
    // The archive beside the program, the work folder of this run and the start page in it.
    static QString ArchiveFile();
    static QString WorkFolder();
    static QString StartPage();
    static QString ArchivePassword();

    // True when the address was a command link (navigation cancelled).
    bool WebBrowserBeforeNavigate2(const QString& address);
    // BackPicture and UseWebNavigate applied again (after the look settings).
    void LoadBackground();
    void LayoutInMainWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void InitBackground();
    bool OpenMenuLink(const QString& address);
    void ClickNavigateItem(QAction* item);
    void showPanel();

    TfrmMainWindow& m_main;
    QMdiArea& m_area;
};

// Creates the one page of the main window (the page of an earlier call when it lives).
TfrmWebNavigate* ShowWebNavigate(TfrmMainWindow& main, QMdiArea& area);
// The page, null when there is none.
TfrmWebNavigate* WebNavigate();
