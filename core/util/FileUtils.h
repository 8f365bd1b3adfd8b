#pragma once
// Files, archives, downloads and the workstation's network identity.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

// Deletes every file directly in the folder; sub-folders and their contents stay.
void DeleteFolderFiles(const QString& folder);
// `name` as one file or folder name: the characters a file name cannot hold, control characters
// and ".." become "_", blanks and dots at the ends go; `fallback` when nothing is left.
QString FileNamePart(const QString& name, const QString& fallback);
// Last-write time in local time; invalid when the file cannot be read.
QDateTime GetFileDateTime(const QString& fileName);
// Adds the full names of the files matching `mask` ("*.*", "*.APT") in the folder and all its
// sub-folders: sub-folders depth first, the folder itself last. Returns true.
bool ListFilesInTree(const QString& folder, const QString& mask, QStringList& list);

// A source ending in "/" is a folder (its whole tree goes in, with paths relative to it when
// `storePaths`); otherwise one file stored without its path. Entries of the same name are
// replaced. A non-empty password encrypts the entries (AES-256). `done` runs after success.
bool ZipFiles(const QString& source, const QString& archive, bool storePaths,
              const std::function<void()>& done = {}, const QString& password = {});
// Extracts every entry below `destination`, re-creating folders and overwriting files. Entries
// that would land outside the destination are refused (the whole call fails).
bool UnzipFiles(const QString& archive, const QString& destination, const QString& password = {});
// Removes a file or a folder tree for good.
bool DeletePath(const QString& path);

enum class DownloadResult { Downloaded, NotModified, Failed };
// Progress: bytes received, total (-1 unknown); return false to cancel.
using DownloadProgress = std::function<bool(qint64 received, qint64 total)>;
// Fetches `url` into folder/fileName when the server's file is newer than the local one (the
// request carries If-Modified-Since). True when the local file is now the server's.
bool DownloadFile(const QString& url, const QString& folder, const QString& fileName,
                  const DownloadProgress& progress = {}, DownloadResult* result = nullptr,
                  int timeoutMs = 60000);

// This computer's IPv4 address (the last one listed among the running interfaces), or empty.
QString GetLocalIP();
QString GetLocalComputerName();
// A code that identifies this computer and stays the same from run to run: derived from the
// machine id, the processor and the physical network adapter. 20 upper-case hex digits.
QString GetWorkstationIdCode();
