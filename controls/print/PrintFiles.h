#pragma once
// Files of printing: the workstation folder, the settings file WinPrint.Dat, the section a
// window's print settings live in, and the message box of the print code.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

#include "controls/print/PrintTypes.h"

// The workstation folder with a trailing "/": $YCB_HOME, else ~/.local/share/yichebao.
QString GetPrintExePath();
QString WinPrintFileName();  // GetPrintExePath() + "WinPrint.Dat"

// Base of a caption: trimmed, then cut before the first "【" (what stands before it is kept as is).
QString PrintBaseCaption(const QString& caption);
// The window's section in WinPrint.Dat: base caption + "_" + form mode ordinal.
QString GetPrintSection(const QString& caption, TFormMode mode);

// An ini file read whole and written whole, sections and keys matched without regard to case.
// Texts are UTF-8; booleans of WinPrint.Dat are written as 1 and 0 and read as integers.
class TPrintIni {
public:
    explicit TPrintIni(const QString& fileName);
    bool Exists() const;
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);

private:
    struct Section {
        QString name;
        std::vector<std::pair<QString, QString>> keys;
    };
    void load();
    void save() const;
    const QString* find(const QString& section, const QString& key) const;

    QString file_;
    std::vector<Section> sections_;
};

// Message box of the print code: caption, text and button keyword ("myok", "myokcancel");
// answers "myok" or "mycancel". A test installs an answerer; otherwise the program-wide box asks.
using TPrintMessageHook = std::function<QString(const QString& caption, const QString& text,
                                                const QString& buttons)>;
TPrintMessageHook SetPrintMessageHook(TPrintMessageHook hook);
QString PrintMessage(const QString& text, const QString& caption = QStringLiteral("提示"),
                     const QString& buttons = QStringLiteral("myok"));
