#pragma once
// The offline copy's own operator check. The server never hands out its password hashes, so the
// workstation keeps its own: each password the server accepted at a login is kept here as a
// salted, slow hash per offline copy and operator, and a login on the copy while the server
// cannot be reached is checked against it.
#include <QtCore/QString>

// After the server accepted `password` of `personId` on the account set whose offline copy is
// `offlineDb`. False when it could not be kept (the offline login then refuses).
bool RememberOfflinePassword(const QString& offlineDb, const QString& personId, const QString& password);
// True when `password` is the one last accepted online for this copy and operator.
bool CheckOfflinePassword(const QString& offlineDb, const QString& personId, const QString& password);
