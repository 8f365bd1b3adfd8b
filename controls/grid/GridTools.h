#pragma once
// Shared pieces of the grid tools (layouts, header menu, find, filter, column set-up, export):
// where the layout file lives, and the hooks through which tests answer what would otherwise
// wait for a person (modal dialogs, message boxes, file choosers, the desktop "open").
#include <QString>
#include <functional>

class QDialog;
class QProgressDialog;
class TStringExGrid;

// The folder of WinGrid.Dat, with a trailing "/": the workstation folder.
QString GetGridExePath();
QString GridLayoutFileName();

// A modal dialog of the grid tools is handed to the hook instead of QDialog::exec; the hook
// works the dialog and returns its result code.
using TGridDialogHook = std::function<int(QDialog&)>;
TGridDialogHook SetGridDialogHook(TGridDialogHook hook);  // returns the previous hook
int ExecGridDialog(QDialog& dialog);

enum class TGridMsgKind { Information, Question, Error };
// A message box: the hook gets caption, text and kind and returns true for OK.
using TGridMessageHook = std::function<bool(const QString& caption, const QString& text, TGridMsgKind kind, bool okCancel)>;
TGridMessageHook SetGridMessageHook(TGridMessageHook hook);
bool GridMessage(const QString& caption, const QString& text, TGridMsgKind kind, bool okCancel = false);

// Opening an exported file with the program the desktop registers for it; false on failure.
using TGridOpenHook = std::function<bool(const QString& path)>;
TGridOpenHook SetGridOpenHook(TGridOpenHook hook);
bool OpenGridFile(const QString& path);
// Whether files can be opened here: a desktop that opens them, or a test's open hook.
bool CanOpenGridFiles();
// After an export that worked: says where the file is and, where files can be opened, offers to
// open it; `openFailed` is said when the chosen opening fails.
void AnnounceExportedFile(const QString& path, const QString& openFailed);

// The save dialog of the HTML export: suggested name and filter in, chosen file out (empty: none).
using TGridSaveNameHook = std::function<QString(const QString& suggested, const QString& filter)>;
TGridSaveNameHook SetGridSaveNameHook(TGridSaveNameHook hook);
QString AskGridSaveName(const QString& suggested, const QString& filter);

// Called at each progress step of a long export (done rows of all rows); a test may cancel.
using TGridProgressHook = std::function<void(QProgressDialog&, int done, int total)>;
TGridProgressHook SetGridProgressHook(TGridProgressHook hook);

// Builds the header menu of a string grid (its constructor calls this).
void CreateGridHeaderMenu(TStringExGrid* grid);
