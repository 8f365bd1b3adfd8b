#pragma once
// The customising of the main window's toolbars: which bars show, which of their commands and
// in what order; the layout is kept in WinMenu.dat of the workstation folder.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QDialog>

class QListWidget;
class QListWidgetItem;
class QMainWindow;
class QPushButton;
class QToolBar;

// Each bar's own commands (object names in order, "" a separator), kept on the bar when it is built.
void SetBarCommands(QToolBar* bar, const QStringList& names);
// Writes the bars' visibility and items; false when the file cannot be written.
bool SaveMenuLayout(QMainWindow& window, const QString& file);
// Restores the bars saved in `file`; bars and commands it does not name stay as they are.
void LoadMenuLayout(QMainWindow& window, const QString& file);
QString MenuLayoutFile();

class TfrmMenuCustomize : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMenuCustomize(QMainWindow& window, QWidget* parent = nullptr);

    QListWidget* lstBars;     // the bars, ticked when shown
    QListWidget* lstCommands; // the chosen bar's commands, ticked when on the bar
    QPushButton* btnUp;
    QPushButton* btnDown;
    QPushButton* btnClose;

    void MoveCommand(int step);

private:
    QToolBar* currentBar() const;
    void showCommands();
    void applyCommands();

    QList<QToolBar*> m_bars;
    QMainWindow& m_window;
    bool m_filling = false;
};
