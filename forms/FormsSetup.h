#pragma once
// What the program installs once at start so that widget-free code reaches the user.
#include <QtCore/QString>

// Makes core/server's prompt, the grid tools' and the print framework's messages and the rights
// refusal beep use the message box and the desktop.
void InstallMessageForms();
// The standard buttons of Qt's own dialogs and button boxes (OK, Cancel, Yes, No, ...) captioned in
// Chinese.
void InstallStandardButtonTexts();
// The application icon from the workstation folder, when its file is there.
void LoadClientIcon();
// Shows `text` just below the mouse pointer for `milliseconds`, then hides it.
void ShowTimedHint(const QString& text, int milliseconds);
