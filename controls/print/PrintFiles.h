#pragma once
// Files of printing: the workstation folder, the settings file WinPrint.Dat, the section a
// window's print settings live in, and the message box of the print code.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "controls/print/PrintTypes.h"

class QDialog;

// The workstation folder with a trailing "/" ($YCB_HOME, else ~/.local/share/yichebao).
QString GetPrintExePath();
// A default template shipped with the program: the workstation folder first, then beside the
// program; the workstation path when neither has it.
QString FindDefaultTemplate(const QString& fileName);
QString WinPrintFileName();  // GetPrintExePath() + "WinPrint.Dat"

// Base of a caption: trimmed, then cut before the first "【" (what stands before it is kept as is).
QString PrintBaseCaption(const QString& caption);
// The window's section in WinPrint.Dat: base caption + "_" + form mode ordinal.
QString GetPrintSection(const QString& caption, TFormMode mode);

// The section of WinPrint.Dat shared by every window, and the name of style n before it is renamed.
inline const QString kPrintCommonSection = QStringLiteral("打印公用设置");
inline QString DefaultPrintStyleName(int n)
{
    return QStringLiteral("打印样式（") + QString::number(n) + QStringLiteral("）");
}

// WinPrint.Dat through the workstation's ini class; its booleans are written as 1 and 0 and
// read as integers (anything but 0 is true).
class TIniFile;
class TPrintIni {
public:
    explicit TPrintIni(const QString& fileName);
    ~TPrintIni();
    bool Exists() const;
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);

private:
    QString file_;
    std::unique_ptr<TIniFile> ini_;
};

// Message box of the print code: caption, text and button keyword ("myok", "myokcancel");
// answers "myok" or "mycancel". A test installs an answerer; otherwise the program-wide box asks.
using TPrintMessageHook = std::function<QString(const QString& caption, const QString& text,
                                                const QString& buttons)>;
TPrintMessageHook SetPrintMessageHook(TPrintMessageHook hook);
QString PrintMessage(const QString& text, const QString& caption = QStringLiteral("提示"),
                     const QString& buttons = QStringLiteral("myok"));

// How the print code runs its own modal dialogs (the print preview): exec() unless the program
// hands them to its modal hook, through which tests and headless runs answer them.
using TPrintDialogExec = std::function<int(QDialog& dialog)>;
TPrintDialogExec SetPrintDialogExec(TPrintDialogExec exec);
int ExecPrintDialog(QDialog& dialog);
