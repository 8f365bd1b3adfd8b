/*
 * Keeps and edits the toolbars of a main window, with a bar's content expressed as a list of
 * command names. Saving turns the bars into one ini section each, and loading finds the commands
 * by name again and refills the bars. The dialog works on the live bars: every tick or move
 * rebuilds the chosen bar at once, so closing it has nothing left to apply. The dialog does not
 * write the layout file itself; that takes a call of SaveMenuLayout.
 */
#include "shell/MenuCustomize.h"

#include "core/util/IniFile.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Name of the dynamic property that ties SetBarCommands, which writes it, to showCommands, which
// reads it.
const char* const kBarCommands = "ycbBarCommands";
// Stands for a separator in the saved layout and in the dialog's rows. The list given to
// SetBarCommands uses an empty name instead, which showCommands skips.
const QString kBarSeparator = QStringLiteral("-");

// Limited to direct children, so a toolbar nested inside some other widget of the window is
// neither saved nor offered.
QList<QToolBar*> barBars(QMainWindow& window) { return window.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly); }

QAction* barCommandOf(QMainWindow& window, const QString& name)
{
    // The search goes through the whole window, submenus included. An action that opens a menu can
    // carry the searched name too, and is passed over so that only a real command lands on a bar.
    for (QAction* a : window.findChildren<QAction*>(name))
        if (!a->menu())
            return a;
    return nullptr;
}

// The bar's items as names: the command's object name, "-" for a separator.
QStringList barItemsOf(QToolBar* bar)
{
    QStringList names;
    for (QAction* a : bar->actions())
        names << (a->isSeparator() ? kBarSeparator : a->objectName());
    return names;
}

void barSetItems(QMainWindow& window, QToolBar* bar, const QStringList& names)
{
    // Clearing takes the actions off the bar without deleting the commands, which belong to their
    // own parents, so the same ones can be added again. A name with no matching command is dropped
    // silently, as with a layout that mentions an item this window lacks.
    bar->clear();
    for (const QString& n : names) {
        if (n == kBarSeparator)
            bar->addSeparator();
        else if (QAction* a = barCommandOf(window, n))
            bar->addAction(a);
    }
}

} // namespace

void SetBarCommands(QToolBar* bar, const QStringList& names) { bar->setProperty(kBarCommands, names); }

// The parts are joined without a slash, so the folder has to end in one.
QString MenuLayoutFile() { return GetWorkstationFolder() + QStringLiteral("WinMenu.dat"); }

bool SaveMenuLayout(QMainWindow& window, const QString& file)
{
    TIniFile ini(file, false);
    // Old sections go first, so a bar that no longer exists leaves nothing behind. The file must
    // therefore hold nothing but the layout.
    for (const QString& s : ini.ReadSections())
        ini.EraseSection(s);
    for (QToolBar* bar : barBars(window)) {
        // isHidden tells whether the bar itself was hidden; isVisible would also be false for
        // every bar while the window is not on screen.
        ini.WriteBool(bar->objectName(), QStringLiteral("Visible"), !bar->isHidden());
        // A bar with two commands and a separator between them is stored as
        // menu_bz_303|-|menu_bz_243.
        ini.WriteString(bar->objectName(), QStringLiteral("Items"), barItemsOf(bar).join(QLatin1Char('|')));
    }
    return ini.UpdateFile();
}

void LoadMenuLayout(QMainWindow& window, const QString& file)
{
    const TIniFile ini(file);
    for (QToolBar* bar : barBars(window)) {
        const QString section = bar->objectName();
        if (!ini.SectionExists(section))
            continue;
        bar->setVisible(ini.ReadBool(section, QStringLiteral("Visible"), true));
        // A missing value keeps the bar's commands, while a present but empty one empties the bar:
        // skipping empty parts turns it into no names at all.
        if (ini.ValueExists(section, QStringLiteral("Items")))
            barSetItems(window, bar, ini.ReadString(section, QStringLiteral("Items")).split(QLatin1Char('|'), Qt::SkipEmptyParts));
    }
}

TfrmMenuCustomize::TfrmMenuCustomize(QMainWindow& window, QWidget* parent)
    : QDialog(parent), m_bars(barBars(window)), m_window(window)
{
    setObjectName(QStringLiteral("frmMenuCustomize"));
    setWindowTitle(QStringLiteral("自定义"));
    lstBars = new QListWidget(this);
    lstBars->setObjectName(QStringLiteral("lstBars"));
    lstCommands = new QListWidget(this);
    lstCommands->setObjectName(QStringLiteral("lstCommands"));
    for (QToolBar* bar : m_bars) {
        auto* item = new QListWidgetItem(bar->windowTitle(), lstBars);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(bar->isHidden() ? Qt::Unchecked : Qt::Checked);
    }
    btnUp = new QPushButton(QStringLiteral("上移"), this);
    btnDown = new QPushButton(QStringLiteral("下移"), this);
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnUp->setObjectName(QStringLiteral("btnUp"));
    btnDown->setObjectName(QStringLiteral("btnDown"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("工具栏"), this));
    left->addWidget(lstBars);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("命令"), this));
    right->addWidget(lstCommands);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(btnUp);
    moves->addWidget(btnDown);
    moves->addStretch();
    moves->addWidget(btnClose);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left);
    top->addLayout(right, 1);
    top->addLayout(moves);
    // Connected after the bar rows are filled, so their first ticks do not set off the handlers.
    // Selecting row 0 comes last, because that change is what fills the command list.
    connect(lstBars, &QListWidget::currentRowChanged, this, [this] { showCommands(); });
    connect(lstBars, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (QToolBar* bar = m_bars.value(lstBars->row(item)))
            bar->setVisible(item->checkState() == Qt::Checked);
    });
    connect(lstCommands, &QListWidget::itemChanged, this, [this] { applyCommands(); });
    connect(btnUp, &QPushButton::clicked, this, [this] { MoveCommand(-1); });
    connect(btnDown, &QPushButton::clicked, this, [this] { MoveCommand(1); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    if (!m_bars.isEmpty())
        lstBars->setCurrentRow(0);
}

// With no row selected the index is -1, for which value() gives null; callers test for it.
QToolBar* TfrmMenuCustomize::currentBar() const { return m_bars.value(lstBars->currentRow()); }

// The bar's items in their order, then its own commands that are off the bar.
void TfrmMenuCustomize::showCommands()
{
    QToolBar* bar = currentBar();
    // Setting flags, data and ticks on a row emits itemChanged. Without this guard applyCommands
    // would rebuild the bar from a half-filled list.
    m_filling = true;
    lstCommands->clear();
    if (bar) {
        const QStringList on = barItemsOf(bar);
        QStringList all = on;
        // With A, -, B on the bar and A, "", C as its own commands, the rows become A, -, B, C.
        for (const QString& n : bar->property(kBarCommands).toStringList())
            if (!n.isEmpty() && !all.contains(n))
                all << n;
        for (const QString& n : all) {
            QAction* a = n == kBarSeparator ? nullptr : barCommandOf(m_window, n);
            // A command the window hides (not for this operator or deployment mode) is not offered.
            if (n != kBarSeparator && (!a || (!on.contains(n) && !a->isVisible())))
                continue;
            auto* item = new QListWidgetItem(a ? a->text() : QStringLiteral("———"), lstCommands);
            item->setData(Qt::UserRole, n);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(on.contains(n) ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_filling = false;
}

// Rebuilds the whole bar from the ticked rows in list order. An unticked row stays in the list
// until the next refill; after that it returns only if it is one of the bar's own commands.
void TfrmMenuCustomize::applyCommands()
{
    QToolBar* bar = currentBar();
    if (m_filling || !bar)
        return;
    QStringList names;
    for (int i = 0; i < lstCommands->count(); ++i)
        if (lstCommands->item(i)->checkState() == Qt::Checked)
            names << lstCommands->item(i)->data(Qt::UserRole).toString();
    barSetItems(m_window, bar, names);
}

void TfrmMenuCustomize::MoveCommand(int step)
{
    const int row = lstCommands->currentRow(), to = row + step;
    // The row needs its own test: with nothing selected, -1 plus 1 gives 0, which would pass as a
    // target.
    if (row < 0 || to < 0 || to >= lstCommands->count())
        return;
    m_filling = true;
    QListWidgetItem* item = lstCommands->takeItem(row);
    // The target index holds in both directions although the row was taken out first: moving A
    // down in A, B, C leaves B, C, and inserting at 1 gives B, A, C.
    lstCommands->insertItem(to, item);
    lstCommands->setCurrentRow(to);
    // Cleared before the call below, because applyCommands does nothing while the flag is set.
    m_filling = false;
    applyCommands();
}
