// Hooks of the grid tools, the header menu and the grid's side of find and filter.
#include "controls/grid/GridTools.h"
#include "controls/grid/CellStore.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/GridFilter.h"
#include "controls/grid/GridFind.h"
#include "controls/grid/StringExGrid.h"
#include "core/util/IniFile.h"

#include <QMdiSubWindow>
#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>

namespace {
// Puts a replaceable hook in front of each thing that would wait for a person, builds the header
// menu and carries out its commands, and prepares the data for finding and filtering. Each hook
// lives in a function-local static, so it exists at first use whatever the start-up order; while
// it is empty, the Qt dialog or desktop call runs. Menu actions are told apart by object name
// alone. Filtering works from a snapshot of the rows that is kept from one call to the next for as
// long as NeedRowSnapshot stays false.
TGridDialogHook& dialogHook()
{
    static TGridDialogHook h;
    return h;
}
TGridMessageHook& messageHook()
{
    static TGridMessageHook h;
    return h;
}
TGridOpenHook& openHook()
{
    static TGridOpenHook h;
    return h;
}
TGridSaveNameHook& saveNameHook()
{
    static TGridSaveNameHook h;
    return h;
}
} // namespace

// Outside the unnamed namespace, unlike the other hooks, so other source files can reach it;
// GridTools.h does not declare it, and a user needs a declaration of its own.
TGridProgressHook& gridProgressHook()
{
    static TGridProgressHook h;
    return h;
}

QString GetGridExePath() { return GetWorkstationFolder(); }
// Joined without a separator, so the folder must end in "/".
QString GridLayoutFileName() { return GetGridExePath() + QStringLiteral("WinGrid.Dat"); }

// Handing back the previous hook lets a caller restore it afterwards; setting an empty one brings
// QDialog::exec back.
TGridDialogHook SetGridDialogHook(TGridDialogHook hook) { return std::exchange(dialogHook(), std::move(hook)); }
int ExecGridDialog(QDialog& dialog)
{
    if (dialogHook())
        return dialogHook()(dialog);
    return dialog.exec();
}

TGridMessageHook SetGridMessageHook(TGridMessageHook hook) { return std::exchange(messageHook(), std::move(hook)); }
bool GridMessage(const QString& caption, const QString& text, TGridMsgKind kind, bool okCancel)
{
    if (messageHook())
        return messageHook()(caption, text, kind, okCancel);
    // kind picks only the icon; whether there is a Cancel button depends on okCancel alone.
    const auto icon = kind == TGridMsgKind::Question ? QMessageBox::Question
                      : kind == TGridMsgKind::Error  ? QMessageBox::Critical
                                                     : QMessageBox::Information;
    QMessageBox box(icon, caption, text, okCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

TGridOpenHook SetGridOpenHook(TGridOpenHook hook) { return std::exchange(openHook(), std::move(hook)); }
bool OpenGridFile(const QString& path)
{
    if (openHook())
        return openHook()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool CanOpenGridFiles()
{
    if (openHook())
        return true;
    // The offscreen and minimal platforms draw no desktop, so nothing there could show the file.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty();
#else
    return true;
#endif
}

void AnnounceExportedFile(const QString& path, const QString& openFailed)
{
    const QString where = QStringLiteral("导出成功，文件保存在：\n") + QDir::toNativeSeparators(path);
    if (!CanOpenGridFiles()) {
        GridMessage(QStringLiteral("提示"), where, TGridMsgKind::Information);
        return;
    }
    // The file is opened only after OK, and the error box appears only if that opening fails;
    // Cancel ends quietly.
    if (GridMessage(QStringLiteral("提示"), where + QStringLiteral("\n\n现在打开这个文件吗？"), TGridMsgKind::Question, true)
        && !OpenGridFile(path))
        GridMessage(QStringLiteral("提示"), openFailed, TGridMsgKind::Error);
}

TGridSaveNameHook SetGridSaveNameHook(TGridSaveNameHook hook) { return std::exchange(saveNameHook(), std::move(hook)); }
QString AskGridSaveName(const QString& suggested, const QString& filter)
{
    if (saveNameHook())
        return saveNameHook()(suggested, filter);
    // "text|patterns" as the file dialogs of the forms give it, in Qt's "text (patterns)" form.
    QString qtFilter = filter;
    const int bar = filter.indexOf(QLatin1Char('|'));
    if (bar >= 0) {
        QString text = filter.left(bar);
        // Qt reads the patterns from the brackets, so any in the text are cut off first. "Page
        // (*.Htm,*.Html)|*.Htm;*.Html" becomes "Page (*.Htm *.Html)". A filter without a bar goes
        // through unchanged.
        const int paren = text.indexOf(QLatin1Char('('));
        if (paren >= 0)
            text = text.left(paren).trimmed();
        qtFilter = text + QStringLiteral(" (") + filter.mid(bar + 1).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                   QLatin1Char(')');
    }
    return QFileDialog::getSaveFileName(nullptr, QString(), suggested, qtFilter);
}

TGridProgressHook SetGridProgressHook(TGridProgressHook hook) { return std::exchange(gridProgressHook(), std::move(hook)); }

void CreateGridHeaderMenu(TStringExGrid* grid)
{
    // The menu is a child of the grid and is deleted with it.
    auto* menu = new QMenu(grid);
    menu->setObjectName(QStringLiteral("FHeaderMenu"));
    auto add = [grid](QMenu* m, const QString& caption, const char* name) {
        QAction* a = m->addAction(caption);
        // HeaderMenuClick chooses the command by this name, so a name changed here must change
        // there too. Captions can be altered freely.
        a->setObjectName(QLatin1String(name));
        QObject::connect(a, &QAction::triggered, grid, [grid, a] { grid->HeaderMenuClick(a); });
    };
    add(menu, QStringLiteral("查  找"), "HMenuItem1");
    add(menu, QStringLiteral("过  滤"), "HMenuItem2");
    QMenu* sub = menu->addMenu(QStringLiteral("导  出"));
    sub->setObjectName(QStringLiteral("HSubMenuItem1"));
    sub->menuAction()->setObjectName(QStringLiteral("HSubMenuItem1"));
    add(sub, QStringLiteral("导出到EXCEL"), "HMenuItem3");
    add(sub, QStringLiteral("导出到Word"), "HMenuItem4");
    add(sub, QStringLiteral("导出到HTML"), "HMenuItem5");
    grid->HeaderMenu = menu;
}

QString TStringExGrid::ParentFormCaption() const
{
    // A report inside the program's frame is the frame's child, not a window of its own: its
    // caption is that of the widget the frame's sub-window holds.
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<const QMdiSubWindow*>(w->parentWidget()))
            return w->windowTitle();
    return QString();
}

void TStringExGrid::HeaderMenuClick(QObject* item)
{
    bool canEvent = true;
    // The handler runs before anything else, even for a null item, and can veto the command by
    // clearing canEvent.
    if (OnClickMenuEvent)
        OnClickMenuEvent(item, canEvent);
    if (!canEvent || !item)
        return;
    const QString name = item->objectName();
    if (name == QLatin1String("HMenuItem1"))
        ShowFindDialog();
    else if (name == QLatin1String("HMenuItem2"))
        FilterRows(false, QString());
    else if (name == QLatin1String("HMenuItem3"))
        ExportToExcel();
    else if (name == QLatin1String("HMenuItem4"))
        ExportToWord();
    else if (name == QLatin1String("HMenuItem5")) {
        const QString file = AskGridSaveName(ParentFormCaption() + QStringLiteral(".Htm"),
                                             QStringLiteral("Internet 超文本 (*.Htm,*.Html)|*.Htm;*.Html"));
        // An empty name means no file was chosen, and nothing is exported.
        if (!file.isEmpty())
            ExportToHtml(file);
    } else if (name == QLatin1String("HMenuItem10"))
        ShowColCustom();
}

void TStringExGrid::ShowFindDialog()
{
    ShowGridFindDialog(this, false, LastFindCol, LastFindText, LastFindDirection);
}

void TStringExGrid::KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // The base class sees the key first and may change it; F3 is tested on what it leaves. Setting
    // key to 0 marks F3 as used up.
    TDrawExGrid::KeyDown(key, shift);
    if (key == Qt::Key_F3) {
        key = 0;
        ShowGridFindDialog(this, true, LastFindCol, LastFindText, LastFindDirection);
    }
}

namespace {
void takeSnapshot(const TStringExGrid& from, int rows, std::vector<TRowSnapshot>& out)
{
    // Entry r belongs to row r, so entry 0 stays blank and the list has at least one entry even
    // for a grid without rows.
    out.assign(size_t(qMax(rows, 1)), TRowSnapshot());
    const CellStore& st = from.Store();
    const int cols = from.ColCount();
    for (int r = 1; r < rows; ++r) {
        TRowSnapshot& e = out[size_t(r)];
        e.Row = r;
        // rows is the main grid's count even when the linked grid is copied, which keeps both
        // snapshots equally long. With 6 rows against 4 in the linked grid, its entries 4 and 5
        // get empty cells.
        if (r < from.RowCount()) {
            e.Cells.reserve(cols);
            for (int c = 0; c < cols; ++c)
                e.Cells.append(st.Text(c, r));
            // Without a colour of its own the row keeps an invalid QColor, which is how the two
            // cases are told apart later.
            if (from.HasRowColor(r))
                e.Color = from.GetRowColor(r);
            if (from.HasRowFont(r)) {
                e.HasFont = true;
                e.Font = from.GetRowFont(r);
                e.FontColor = from.GetRowFontColor(r);
            }
            e.Marked = from.GetRowSelected(r) ? 1 : 0;
        } else {
            for (int c = 0; c < cols; ++c)
                e.Cells.append(QString());
        }
    }
}

void fillConditions(const TStringExGrid& g, const QString& connector, const QString& text, TFilterConditions& conds)
{
    int n = 1;
    // One condition per column, starting after the fixed ones. With 1 fixed column of 4, columns 1
    // to 3 fill entries 1 to 3; with 30 columns it stops at column 20. The bound on n keeps it
    // inside the 21 entries. The first condition has no connector, having nothing before it.
    for (int p = g.FixedCols(); p <= qMin(g.ColCount() - 1, 20) && n <= 20; ++p, ++n)
        conds[size_t(n)] = QStringList{n == 1 ? QString() : connector,
                                       p < g.GridCols().Count() ? g.GridCol(p)->Caption() : QString(),
                                       gridfilter::Contains, text};
}
} // namespace

void TStringExGrid::FilterRows(bool direct, const QString& text)
{
    // Copied only when no earlier snapshot is still in use; otherwise rows already thinned out by
    // a filter would replace the full set.
    if (NeedRowSnapshot) {
        takeSnapshot(*this, RowCount(), RowSnapshot);
        if (LinkGrid())
            takeSnapshot(*LinkGrid(), RowCount(), LinkRowSnapshot);
        else
            LinkRowSnapshot.clear();
    }
    // A direct filter rebuilds the conditions on each call, joined by Or so that a match in one
    // column is enough; empty text leaves them all cleared. The other way resets them only along
    // with a new snapshot, so conditions from the previous call are passed on again.
    if (direct) {
        for (QStringList& l : FilterConditions)
            l.clear();
        if (!text.isEmpty())
            fillConditions(*this, gridfilter::Or, text, FilterConditions);
    } else if (NeedRowSnapshot) {
        for (QStringList& l : FilterConditions)
            l.clear();
        fillConditions(*this, gridfilter::And, text, FilterConditions);
    }
    // A true result keeps the snapshot for the next call; false makes that call take a new one.
    NeedRowSnapshot = !ShowGridFilterDialog(this, direct, RowSnapshot, LinkRowSnapshot, FilterConditions);
}
