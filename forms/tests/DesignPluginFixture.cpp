// A design plug-in for the tests: keeps what the host handed it.
#include "forms/DesignPlugin.h"

#include <QtCore/qglobal.h>

#include <string>

namespace {
// Own copies, so the getters below work without the host's record. The pointers they return hold
// until the next CreateDLLForm.
std::string g_user;
std::string g_userId;
int g_calls = 0;
QCoreApplication* g_app = nullptr;

// Byte 0 holds the length and the text follows without relying on a terminator: 5 and then 00007.
std::string counted(const std::uint8_t* field) { return std::string(reinterpret_cast<const char*>(field + 1), field[0]); }
} // namespace

extern "C" {
Q_DECL_EXPORT void CreateDLLForm(TDesignHostRecord* host)
{
    ++g_calls;
    g_app = host->Application;
    g_user = counted(host->UserName);
    g_userId = counted(host->UserID);
}
Q_DECL_EXPORT const char* FixtureUserName() { return g_user.c_str(); }
Q_DECL_EXPORT const char* FixtureUserID() { return g_userId.c_str(); }
Q_DECL_EXPORT int FixtureCalls() { return g_calls; }
Q_DECL_EXPORT QCoreApplication* FixtureApplication() { return g_app; }
}
