#pragma once
// Menu entries from the ini files in the workstation's "Design" folder: a file without a
// plug-in library is a user-defined report, one that names a library adds a plug-in entry;
// sub-folders become sub-menus. Each entry carries a tag that the rights system can grant.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class QAction;
class QMenu;
class QObject;

// Lists of the whole run, by design file number (0-based).
QStringList& DesignDllNames();    // plug-in library, empty for a report
QList<quint16>& DesignItemTags(); // base tag + offset + file number
QString& DesignRightItems();      // entry names that take part in the rights, CR LF separated

// Reads the folder once and links the entries: a sub-menu per group at the end of `rootMenu`,
// an entry per file at the end of `pluginMenu` when it names a library, else of its group's
// sub-menu (the root menu when it has no group). Entry: name "DesignMenu_" + folder name + file
// number, text = entry name, status tip = group, data = tag; `onClick` gets the entry. Creates
// the folder (and adds nothing) when it is missing.
void BuildDesignMenu(QObject* owner, QMenu* rootMenu, QMenu* pluginMenu, const QString& folderName,
                     const std::function<void(QAction*)>& onClick, bool append, int baseTag);

// Loads the plug-in library "Design/" + `libraryName` of the workstation folder and calls its
// CreateDLLForm with the host record (application, account set, operator). A library that does
// not load or lacks the routine gives a message and false.
bool OpenDesignPlugin(const QString& libraryName);

// A value of an ini file (UTF-8, or GBK as older design files are), sections and keys matched
// without regard to case; `def` when the file, section or key is missing.
QString ReadIniFileString(const QString& fileName, const QString& section, const QString& key, const QString& def);
