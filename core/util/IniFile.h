#pragma once
// Settings files of the workstation (client ini, WinGrid.Dat, WinPrint.Dat, WinLabel.Dat,
// WinMenu.dat, ...) with the semantics of Windows profile files: sections and keys match without
// regard to letter case, values are texts, a missing or unreadable file reads as empty so that
// every read gives its default. Stored as UTF-8; lines the program does not know (other keys,
// comments) are kept as they were.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>

class TIniFile {
public:
    // Reads the file now. Writes go to disk at once unless auto-save is off (then UpdateFile).
    explicit TIniFile(const QString& fileName, bool autoSave = true);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const QString& FileName() const;
    void SetAutoSave(bool on);

    QString ReadString(const QString& section, const QString& key, const QString& def = {}) const;
    // The value as a decimal integer (or $hex / 0xhex); the default when it is not one.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // Only the text "True" is true; a missing key gives the default.
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    double ReadFloat(const QString& section, const QString& key, double def) const;

    // False when the file could not be written (the value is kept in memory).
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool WriteBool(const QString& section, const QString& key, bool value);
    bool WriteFloat(const QString& section, const QString& key, double value);

    // Keys of a section in file order (empty for a missing section).
    QStringList ReadSection(const QString& section) const;
    QStringList ReadSections() const;
    // "key=value" lines of a section.
    QStringList ReadSectionValues(const QString& section) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    bool DeleteKey(const QString& section, const QString& key);
    bool EraseSection(const QString& section);
    // Writes the whole file (atomically); false when it could not be written.
    bool UpdateFile();
    // Re-reads the file from disk, dropping unsaved changes.
    void Reload();

private:
    struct Data;
    bool changed();
    std::unique_ptr<Data> d;
};

// The workstation folder with a trailing "/": $YCB_HOME, else ~/.local/share/yichebao.
QString GetWorkstationFolder();
// A file shipped with the program: the workstation folder first, then beside the executable.
// Returns the workstation path when neither exists.
QString FindProgramFile(const QString& relativeName);
