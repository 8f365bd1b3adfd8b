/*
 * Gives the print code its file paths, its settings and its modal questions. Paths and section
 * names are built from the workstation folder and the window's caption, and TPrintIni reads and
 * writes the settings under those sections. Message boxes and dialogs each pass through one
 * replaceable program-wide function, so a caller can answer them without a screen.
 */
#include "controls/print/PrintFiles.h"

#include "core/util/IniFile.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <utility>

QString GetPrintExePath()
{
    return GetWorkstationFolder();
}

QString FindDefaultTemplate(const QString& fileName)
{
    return FindProgramFile(QStringLiteral("Report/") + fileName);
}

QString WinPrintFileName()
{
    return GetPrintExePath() + QStringLiteral("WinPrint.Dat");
}

// The trim comes before the cut: "  销售单 【001】" gives "销售单 " with its inner space kept, and a
// caption that starts with "【" gives an empty base.
QString PrintBaseCaption(const QString& caption)
{
    QString base = caption.trimmed();
    const int p = base.indexOf(QStringLiteral("【"));
    if (p >= 0)
        base = base.left(p);
    return base;
}

// The caption "销售单【001】" with a mode of ordinal 2 gives "销售单_2", so every document number of a
// window shares one section per mode.
QString GetPrintSection(const QString& caption, TFormMode mode)
{
    return PrintBaseCaption(caption) + QLatin1Char('_') + QString::number(int(mode));
}

TPrintIni::TPrintIni(const QString& fileName)
    : file_(fileName), ini_(std::make_unique<TIniFile>(fileName))
{
}

TPrintIni::~TPrintIni() = default;

// Looks at the disk on each call, so the answer can change during the object's life.
bool TPrintIni::Exists() const
{
    return QFileInfo::exists(file_);
}

QString TPrintIni::ReadString(const QString& section, const QString& key, const QString& def) const
{
    return ini_->ReadString(section, key, def);
}

int TPrintIni::ReadInteger(const QString& section, const QString& key, int def) const
{
    return ini_->ReadInteger(section, key, def);
}

bool TPrintIni::ReadBool(const QString& section, const QString& key, bool def) const
{
    return ini_->ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TPrintIni::WriteString(const QString& section, const QString& key, const QString& value)
{
    ini_->WriteString(section, key, value);
}

void TPrintIni::WriteInteger(const QString& section, const QString& key, int value)
{
    ini_->WriteInteger(section, key, value);
}

void TPrintIni::WriteBool(const QString& section, const QString& key, bool value)
{
    ini_->WriteInteger(section, key, value ? 1 : 0);
}

namespace {
// A function-local static is built on first use, so a hook can be installed even during static
// initialisation.
TPrintMessageHook& messageHook()
{
    static TPrintMessageHook hook;
    return hook;
}
}

// Hands back the previous hook so that the caller can put it back later.
TPrintMessageHook SetPrintMessageHook(TPrintMessageHook hook)
{
    TPrintMessageHook old = std::move(messageHook());
    messageHook() = std::move(hook);
    return old;
}

// The hook takes the caption before the text, the reverse of this function's parameters, and its
// answer is returned unchanged. Without a hook, a keyword other than "myokcancel" shows OK alone.
QString PrintMessage(const QString& text, const QString& caption, const QString& buttons)
{
    if (messageHook())
        return messageHook()(caption, text, buttons);
    const bool twoButtons = buttons == QLatin1String("myokcancel");
    const auto answer = QMessageBox::information(
        nullptr, caption, text,
        twoButtons ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::Ok);
    return answer == QMessageBox::Ok ? QStringLiteral("myok") : QStringLiteral("mycancel");
}

namespace {
TPrintDialogExec& dialogExec()
{
    static TPrintDialogExec exec;
    return exec;
}
} // namespace

TPrintDialogExec SetPrintDialogExec(TPrintDialogExec exec)
{
    return std::exchange(dialogExec(), std::move(exec));
}

int ExecPrintDialog(QDialog& dialog)
{
    return dialogExec() ? dialogExec()(dialog) : dialog.exec();
}
