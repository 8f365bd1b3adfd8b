#pragma once
// TfrmBaseForm: the ancestor of the program's windows. A window applies the workstation look
// to its grids when it is created and is centred (or, as an MDI child, maximised when the
// workstation asks for it). It can turn its toolbar into a bar of buttons at its bottom edge
// that follow the toolbar items.
#include <QtWidgets/QDialog>

class QAbstractButton;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;

class TfrmBaseForm : public QDialog {
    Q_OBJECT
public:
    enum TFormStyle { fsNormal, fsMDIChild };

    explicit TfrmBaseForm(QWidget* parent = nullptr);

    TFormStyle FormStyle = fsNormal;

    // Called by each window's constructor once its controls exist: the look and the position.
    virtual void FormCreate();
    // Runs every time the window is shown; descendants call it as their inherited step.
    virtual void FormShow();

    bool IsMdiChild() const;
    // Shows the window: inside the main window's MDI area when it is an MDI child and the area
    // is set, else as a window of its own.
    void ShowForm();
    QMdiSubWindow* SubWindow() const;

    // The bottom button bar: one button per toolbar item, "bb_" + item name.
    void BuildBottomButtons(QWidget* panel, QToolBar* toolbar);
    void ArrangeBottomButtons(QWidget* panel);
    void SyncBottomButton(QWidget* panel, QAction* item);
    void SetBottomCaption(QAbstractButton* b, QAction* item);
    // The bottom-bar button of a tool item, on the panel.
    QAbstractButton* AddBottomButton(QWidget* panel, QAction* item);
    QString GetControlCaption(QObject* component) const;
    QAction* FindToolItem(QObject* component) const;

    // An item's shortcut text: the caption's part after a tab, else its key ("Ctrl+S").
    static QString ShortCutText(const QAction* item);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_maximizeInArea = false;
};

// 帮助 and F1 of a window: the help page of its caption up to the first "【" (the home page for
// a blank caption); a missing engine or page is told in a message box.
void ShowWindowHelp(const QString& caption);

// The main window's MDI area that MDI children open in (none: they open as windows).
void SetMainMdiArea(QMdiArea* area);
QMdiArea* MainMdiArea();
// Puts `form` into a new frame of `area` (not shown yet): the frame is deleted on close, hides
// when the form closes or hides itself, and goes when the form is deleted, so that no empty
// frame stays behind.
QMdiSubWindow* AddFormToMdiArea(QWidget* form, QMdiArea* area);
