#pragma once
// Operators' passwords are kept only as salted hashes ("pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>").
#include <QString>

namespace store {

QString hashPassword(const QString& password);
bool verifyPassword(const QString& password, const QString& stored);

} // namespace store
