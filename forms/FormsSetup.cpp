/*
 * Connects lower layers to the desktop by registering callbacks that end in ShowMessageForm,
 * ExecModal or a beep. It also sets the application icon, supplies Chinese captions for Qt's
 * standard buttons through a small translator, and shows a hint that holds up its caller for a
 * given time. The callbacks capture nothing, so they stay valid for the whole run.
 */
#include "forms/FormsSetup.h"

#include "controls/grid/GridTools.h"
#include "controls/print/PrintFiles.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/Rights.h"
#include "core/server/Prompt.h"
#include "core/util/TextUtils.h"

#include <QtCore/QEventLoop>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QTranslator>
#include <QtGui/QCursor>
#include <QtGui/QIcon>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

void InstallMessageForms()
{
    SetMessagePrompt([](const QString& caption, const QString& text, const QString& buttons, const QString& icon,
                        const QString& defaults) {
        QString answer;
        ShowMessageForm(caption, text, buttons, answer, icon, defaults);
        return answer;
    });
    SetBeepHandler([] { QApplication::beep(); });
    // The grid tools and the print framework sit below this library: their messages come here.
    SetGridMessageHook([](const QString& caption, const QString& text, TGridMsgKind kind, bool okCancel) {
        QString answer;
        ShowMessageForm(caption, text, okCancel ? QStringLiteral("myokcancel") : QStringLiteral("myok"), answer,
                        kind == TGridMsgKind::Error      ? QStringLiteral("stop")
                        : kind == TGridMsgKind::Question ? QStringLiteral("question")
                                                         : QStringLiteral("info"));
        // True means that OK was the answer; Cancel or an answer left empty gives false, also for
        // the box with a single button.
        return answer == QLatin1String("myok");
    });
    SetPrintDialogExec([](QDialog& dialog) { return ExecModal(dialog); });
    SetPrintMessageHook([](const QString& caption, const QString& text, const QString& buttons) {
        QString answer;
        ShowMessageForm(caption, text, buttons, answer);
        return answer;
    });
}

void LoadClientIcon()
{
    const QString path = GetExePath() + GetPictureFileName(QStringLiteral("Client"), QStringLiteral(".ico"));
    // Without the file the current icon stays, instead of being replaced by an empty one.
    if (QFileInfo::exists(path))
        QApplication::setWindowIcon(QIcon(path));
}

void ShowTimedHint(const QString& text, int milliseconds)
{
    // Blank text returns at once, without the wait.
    if (IsBlank(text))
        return;
    QLabel hint(text, nullptr, Qt::ToolTip);
    hint.setObjectName(QStringLiteral("TimedHint"));
    hint.setMargin(3);
    hint.setAutoFillBackground(true);
    hint.setBackgroundRole(QPalette::ToolTipBase);
    hint.setForegroundRole(QPalette::ToolTipText);
    const QPoint p = QCursor::pos();
    // The cap must be set before adjustSize, which would otherwise let a long text grow wider than
    // the screen.
    if (const QScreen* screen = QGuiApplication::screenAt(p))
        hint.setMaximumWidth(screen->geometry().width());
    hint.setWordWrap(false);
    hint.adjustSize();
    // The offset keeps the hint clear of the pointer: with the pointer at (100, 200) it appears at
    // (100, 222).
    hint.move(p.x(), p.y() + 22);
    hint.show();
    hint.repaint();
    // The caller waits for the hint; paint events still run meanwhile.
    QEventLoop loop;
    // The timer must be started before exec, which blocks until quit. A negative time counts as 0
    // and ends the loop almost immediately.
    QTimer::singleShot(std::max(0, milliseconds), &loop, &QEventLoop::quit);
    // Clicks and keys are held back, not discarded: Qt delivers them once events are processed
    // normally again, so the form cannot be operated while the label on this stack frame is
    // showing.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    hint.hide();
}

namespace {

// The captions Qt gives the standard buttons of its dialogs and button boxes, in the program's
// language, with no translation files to install.
class StandardButtonTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    // With no file loaded the base class would call itself empty, and installTranslator would then
    // not announce the language change.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // The keys are Qt's source texts and must match exactly, ampersands included: "&Yes" is
        // found, "Yes" is not.
        static const QHash<QByteArray, QString> texts = {
            {"OK", QStringLiteral("确定")},          {"Cancel", QStringLiteral("取消")},
            {"&Yes", QStringLiteral("是(&Y)")},      {"&No", QStringLiteral("否(&N)")},
            {"Yes to &All", QStringLiteral("全是(&A)")}, {"N&o to All", QStringLiteral("全否(&O)")},
            {"Close", QStringLiteral("关闭")},       {"Save", QStringLiteral("保存")},
            {"Save All", QStringLiteral("全部保存")}, {"Open", QStringLiteral("打开")},
            {"Apply", QStringLiteral("应用")},       {"Reset", QStringLiteral("重置")},
            {"Discard", QStringLiteral("放弃")},     {"Help", QStringLiteral("帮助")},
            {"Abort", QStringLiteral("中止")},       {"Retry", QStringLiteral("重试")},
            {"Ignore", QStringLiteral("忽略")},      {"Restore Defaults", QStringLiteral("恢复默认")},
        };
        // A null string tells Qt to try the next translator or keep the source text. Other
        // contexts therefore stay untouched, and so does a button text absent from the table.
        if (!context || !source || qstrcmp(context, "QPlatformTheme") != 0)
            return QString();
        return texts.value(QByteArray(source));
    }
};

} // namespace

void InstallStandardButtonTexts()
{
    // The application owns the translator, and the QPointer turns null when it is destroyed. A
    // second call is thus ignored while the translator lives, and a call made before the
    // application exists can be repeated later.
    static QPointer<StandardButtonTexts> installed;
    if (installed || !QCoreApplication::instance())
        return;
    installed = new StandardButtonTexts(QCoreApplication::instance());
    QCoreApplication::installTranslator(installed);
}
