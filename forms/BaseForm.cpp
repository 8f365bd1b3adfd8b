#include "forms/BaseForm.h"
#include "forms/FormRoom.h"

#include <QtGui/QActionEvent>

#include "forms/LookSettings.h"
#include "forms/MessageForm.h"
#include "forms/gridutil/HtmlHelp.h"

#include <QtGui/QScreen>
#include <QtGui/QResizeEvent>
#include <QtGui/QShowEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QPointer>

namespace {

QPointer<QMdiArea>& mdiArea()
{
    static QPointer<QMdiArea> area;
    return area;
}

const char* const kPanelProperty = "ycbBottomPanel";
const char* const kWideCaption = "\u3000\u3000(&A)";

QSize screenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

bool isOnScreenMaxRule()
{
    return LookSettings().AutoMaxWindows || screenSize().width() < 1024;
}

int textWidth(const QWidget* w, const QString& text)
{
    QString plain = text;
    plain.remove(QLatin1Char('&'));
    return w->fontMetrics().horizontalAdvance(plain);
}

QString widthText(const QString& caption)
{
    // Short captions (under 7 bytes in the double-byte code page) share one width.
    int bytes = 0;
    for (QChar ch : caption)
        bytes += ch.unicode() > 127 ? 2 : 1;
    return bytes < 7 ? QString::fromUtf8(kWideCaption) : caption;
}

QString hintOf(const QAction* item)
{
    const QString hint = item->toolTip().isEmpty() || item->toolTip() == item->text()
                             ? item->text() : item->toolTip();
    return hint + QLatin1Char(' ') + TfrmBaseForm::ShortCutText(item);
}

// Watches the form of an MDI frame: hidden by its own hide (not because the frame is, nor by a
// minimised frame), the frame hides as well; closed (退出, accept, the close box), the form goes
// with its frame and tab, as the tab's close button takes them: a hidden frame would keep its tab
// as an empty page. A form deleted on close takes the frame with it. Owned by the frame.
class TMdiFrameFollower : public QObject {
public:
    explicit TMdiFrameFollower(QMdiSubWindow* frame) : QObject(frame), m_frame(frame) {}

    void follow(QWidget* form)
    {
        form->installEventFilter(this);
        // A dialog's accept or reject hides it without a close event, and tells it after.
        if (auto* dialog = qobject_cast<QDialog*>(form))
            QObject::connect(dialog, &QDialog::finished, this, [this, dialog] {
                if (dialog->isHidden())
                    m_frame->deleteLater();
            });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A frame being destroyed hides its form from ~QWidget, when it is a QMdiSubWindow no more.
        auto* frame = qobject_cast<QMdiSubWindow*>(m_frame);
        if (!frame || watched != frame->widget())
            return false;
        if (event->type() == QEvent::Close && !m_inClose) {
            // The form's own close handling first (it may refuse, after a question): only a close
            // it accepts takes the frame.
            m_inClose = true;
            QCoreApplication::sendEvent(watched, event);
            m_inClose = false;
            if (event->isAccepted())
                m_closed = true;
            return true;
        }
        if (event->type() == QEvent::Show)
            m_closed = false;
        if (event->type() != QEvent::Hide || !static_cast<QWidget*>(watched)->isHidden())
            return false;
        if (m_closed)
            frame->deleteLater();
        else if (!frame->isHidden() && !frame->isMinimized() && !frame->isShaded())
            frame->hide();
        return false;
    }

private:
    QObject* m_frame;
    bool m_inClose = false;
    bool m_closed = false;
};

// Lays a bottom button bar out again when its width changes: a bar arranged before its form
// was maximised would otherwise keep the two rows of its first, narrow width.
class TBottomBarArranger : public QObject {
public:
    TBottomBarArranger(TfrmBaseForm* form, QWidget* panel) : QObject(panel), m_form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            const auto* e = static_cast<QResizeEvent*>(event);
            if (e->oldSize().width() != e->size().width())
                m_form->ArrangeBottomButtons(static_cast<QWidget*>(watched));
        }
        return false;
    }

private:
    TfrmBaseForm* m_form;
};

class TBottomBarItemWatcher : public QObject {
public:
    TBottomBarItemWatcher(TfrmBaseForm* form, QWidget* panel) : QObject(panel), m_form(form), m_panel(panel) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ActionAdded)
            return false;
        const auto* e = static_cast<QActionEvent*>(event);
        QAction* item = e->action();
        if (!item || item->isSeparator() || item->objectName().isEmpty() ||
            m_form->findChild<QAbstractButton*>(QStringLiteral("bb_") + item->objectName()))
            return false;
        QAbstractButton* b = m_form->AddBottomButton(m_panel, item);
        if (QAction* before = e->before())
            if (auto* next = m_form->findChild<QAbstractButton*>(QStringLiteral("bb_") + before->objectName()))
                b->stackUnder(next);
        m_form->ArrangeBottomButtons(m_panel);
        return false;
    }

private:
    TfrmBaseForm* m_form;
    QWidget* m_panel;
};

} // namespace

void SetMainMdiArea(QMdiArea* area) { mdiArea() = area; }
QMdiArea* MainMdiArea() { return mdiArea(); }

TfrmBaseForm::TfrmBaseForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBaseForm"));
    setWindowTitle(QStringLiteral("frmBaseForm"));
    resize(624, 432);
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    QFont f(QStringLiteral("宋体"));
    f.setPointSize(9);
    setFont(f);
}

void TfrmBaseForm::FormCreate()
{
    ApplyGridLook(this);
    const QSize s = screenSize();
    int top = 0;
    if (FormStyle == fsMDIChild)
        top = (s.height() - height() - 30) / 2 - (MainToolbarVisible() ? 60 : 30);
    else
        top = (s.height() - height()) / 2 - (MainToolbarVisible() ? 0 : 10);
    const int left = (s.width() - width()) / 2;
    move(left, top);
    m_maximizeInArea = FormStyle == fsMDIChild && isOnScreenMaxRule();
}

void TfrmBaseForm::FormShow() {}

void TfrmBaseForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

bool TfrmBaseForm::IsMdiChild() const { return SubWindow() != nullptr; }

QMdiSubWindow* TfrmBaseForm::SubWindow() const
{
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

QMdiSubWindow* AddFormToMdiArea(QWidget* form, QMdiArea* area)
{
    QMdiSubWindow* sub = area->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A form that closes itself (退出, accept, a failed load) hides inside its frame: the frame
    // goes with it instead of staying behind empty.
    (new TMdiFrameFollower(sub))->follow(form);
    QObject::connect(form, &QObject::destroyed, sub, &QObject::deleteLater);
    return sub;
}

void TfrmBaseForm::ShowForm()
{
    QMdiArea* area = MainMdiArea();
    if (FormStyle == fsMDIChild && area && !IsMdiChild()) {
        QMdiSubWindow* sub = AddFormToMdiArea(this, area);
        if (m_maximizeInArea)
            sub->showMaximized();
        else
            sub->show();
        return;
    }
    if (IsMdiChild()) {
        show();
        SubWindow()->show();
        return;
    }
    show();
}

QString TfrmBaseForm::ShortCutText(const QAction* item)
{
    const int tab = item->text().indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        return item->text().mid(tab + 1);
    return item->shortcut().toString(QKeySequence::PortableText);
}

QAbstractButton* TfrmBaseForm::AddBottomButton(QWidget* panel, QAction* item)
{
    QAbstractButton* b = nullptr;
    if (item->menu()) {
        auto* tb = new QToolButton(panel);
        tb->setMenu(item->menu());
        tb->setPopupMode(QToolButton::MenuButtonPopup);
        b = tb;
    } else {
        b = new QPushButton(panel);
    }
    b->setObjectName(QStringLiteral("bb_") + item->objectName());
    connect(b, &QAbstractButton::clicked, item, &QAction::trigger);
    SetBottomCaption(b, item);
    b->setToolTip(hintOf(item));
    b->setVisible(item->isVisible());
    b->setEnabled(item->isEnabled());
    b->setFixedHeight(21);
    item->setProperty(kPanelProperty, QVariant::fromValue<QObject*>(panel));
    connect(item, &QAction::changed, this, [this, panel, item] { SyncBottomButton(panel, item); });
    const QString name = item->objectName();
    if (name == QLatin1String("tbFind") || name == QLatin1String("tbFiltrate") || name == QLatin1String("tbSetup"))
        b->setVisible(false);
    return b;
}

void TfrmBaseForm::SetBottomCaption(QAbstractButton* b, QAction* item)
{
    QString accel = ShortCutText(item);
    if (accel.contains(QLatin1String("Alt+")))
        accel.replace(QLatin1String("Alt+"), QLatin1String("&"));
    else if (accel.contains(QLatin1String("Ctrl+")))
        accel.clear();
    QString caption = item->text().section(QLatin1Char('\t'), 0, 0);
    if (!accel.trimmed().isEmpty() && !caption.isEmpty())
        caption += QLatin1Char('(') + accel + QLatin1Char(')');
    if (!caption.isEmpty() && b->text() == caption)
        return;
    b->setText(caption);
    const QString t = widthText(caption);
    b->setFixedWidth(textWidth(this, t) + 7 + (t.contains(QLatin1Char('(')) ? 0 : 3) + 16);
}

void TfrmBaseForm::BuildBottomButtons(QWidget* panel, QToolBar* toolbar)
{
    if (!panel || !toolbar)
        return;
    const QList<QAction*> items = toolbar->actions();
    QList<QAbstractButton*> made;
    for (int i = items.size() - 1; i >= 0; --i) {
        QAction* item = items[i];
        if (item->isSeparator() || item->objectName().isEmpty())
            continue;
        made.prepend(AddBottomButton(panel, item));
    }
    // Items a window adds to the bar later get their button too, in the bar's order.
    toolbar->installEventFilter(new TBottomBarItemWatcher(this, panel));
    toolbar->hide();
    panel->show();
    if (panel->objectName() == QLatin1String("pnlBottom")) {
        for (QAbstractButton* b : made) {
            if (b->objectName() == QLatin1String("bb_tbSave"))
                b->setObjectName(QStringLiteral("bbSave"));
            else if (b->objectName() == QLatin1String("bb_tbExit"))
                b->setObjectName(QStringLiteral("bbExit"));
        }
    }
    ArrangeBottomButtons(panel);
    panel->installEventFilter(new TBottomBarArranger(this, panel));
}

void TfrmBaseForm::ArrangeBottomButtons(QWidget* panel)
{
    if (!panel)
        return;
    // Laid out from the right edge leftwards in reverse toolbar order, so that they read in
    // toolbar order; what does not fit continues on a second row.
    QList<QAbstractButton*> buttons;
    const auto children = panel->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (QAbstractButton* b : children)
        if (!b->isHidden())
            buttons << b;
    const bool bottom = panel->objectName() == QLatin1String("pnlBottom");
    auto gap = [bottom](QAbstractButton* b) {
        int extra = 0;
        if (b->objectName() == QLatin1String("bb_tbPrint") || b->objectName() == QLatin1String("bb_tbBarCode"))
            extra = 12;
        return b->width() + (bottom ? 1 : 4) + extra;
    };
    int x = panel->width() - 5;
    for (QAbstractButton* b : buttons)
        x -= gap(b);
    const bool twoRows = x < 0;
    const int h = twoRows ? 17 : 21;
    const int top1 = twoRows ? 2 : 6;
    const int top2 = 20;
    panel->setFixedHeight(twoRows ? 39 : 32);
    x = panel->width() - 5;
    bool second = false;
    QAbstractButton* prev = nullptr;
    for (QAbstractButton* b : buttons) {
        if (!second)
            x -= gap(b);
        else
            x += (prev ? prev->width() : 0) + (bottom ? 1 : 4);
        if (x < 0 && !second) {
            x = prev ? prev->x() : 0;
            second = true;
        }
        b->setFixedHeight(h);
        b->move(x, second ? top2 : top1);
        prev = b;
    }
}

void TfrmBaseForm::SyncBottomButton(QWidget* panel, QAction* item)
{
    if (!item)
        return;
    const QString name = item->objectName() == QLatin1String("tbSave") && findChild<QAbstractButton*>(QStringLiteral("bbSave"))
                             ? QStringLiteral("bbSave") : QStringLiteral("bb_") + item->objectName();
    if (auto* b = findChild<QAbstractButton*>(name)) {
        b->setVisible(item->isVisible());
        b->setEnabled(item->isEnabled());
        b->setToolTip(hintOf(item));
        // Windows rename their tool items after the bar is built; the button follows.
        SetBottomCaption(b, item);
        ArrangeBottomButtons(panel ? panel : b->parentWidget());
        return;
    }
    if (auto* m = findChild<QAction*>(QStringLiteral("PopMenu_") + item->objectName())) {
        m->setVisible(item->isVisible());
        m->setEnabled(item->isEnabled());
        m->setText(item->text());
    }
}

QString TfrmBaseForm::GetControlCaption(QObject* component) const
{
    if (auto* a = qobject_cast<QAction*>(component))
        return a->text();
    if (auto* b = qobject_cast<QAbstractButton*>(component))
        return b->text();
    return {};
}

QAction* TfrmBaseForm::FindToolItem(QObject* component) const
{
    if (!component)
        return nullptr;
    QString n = component->objectName();
    if (n.contains(QLatin1String("bb_")))
        n = n.mid(3);
    else if (n.contains(QLatin1String("PopMenu_")))
        n = n.mid(8);
    return findChild<QAction*>(n);
}

void ShowWindowHelp(const QString& caption)
{
    const int cut = caption.indexOf(QStringLiteral("【"));
    const QString topic = cut >= 0 ? caption.left(cut) : caption;
    QString text;
    try {
        if (ycb::ShowHelpTopic(topic) != 0)
            return;
        text = QStringLiteral("没有找到帮助页面：%1").arg(topic.trimmed().isEmpty() ? ycb::HelpFileName() : topic);
    } catch (const ycb::EHelpError& e) {
        text = QString::fromUtf8(e.what());
    }
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myok"), answer, QStringLiteral("info"));
}

QSize AvailableFormSize(const TfrmBaseForm* form)
{
    if (QMdiArea* area = MainMdiArea(); area && form->FormStyle == TfrmBaseForm::fsMDIChild) {
        const QStyle* st = area->style();
        const int frame = st->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, area);
        const int title = st->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, area);
        return area->viewport()->size() - QSize(2 * frame, 2 * frame + title);
    }
    const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    // A window of its own also has a title bar and a frame.
    return screen ? screen->availableGeometry().size() - QSize(16, 40) : QSize(1024, 728);
}

void ScrollPageContents(QWidget* page)
{
    QLayout* contents = page->layout();
    if (!contents)
        return;
    auto* inner = new QWidget;
    inner->setObjectName(page->objectName() + QStringLiteral("Contents"));
    inner->setLayout(contents); // takes the layout and its widgets from the page
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(inner);
    auto* lay = new QVBoxLayout(page);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(area);
}

void FitFormHeight(TfrmBaseForm* form, int neededHeight)
{
    const QSize room = AvailableFormSize(form);
    int width = form->width();
    // A page that scrolls gives its scroll bar's width to the form rather than to its fields.
    if (neededHeight > room.height())
        width += form->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, form);
    form->resize(qMin(width, room.width()), qMin(neededHeight, room.height()));
}
