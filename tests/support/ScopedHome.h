#pragma once
// A workstation folder of its own for a test (the client ini, templates, settings): YCB_HOME
// points at a temporary folder while the object lives and is put back afterwards.
#include <QtCore/QByteArray>
#include <QtCore/QTemporaryDir>

namespace testsupport {

class ScopedHome {
public:
    ScopedHome() : m_saved(qgetenv("YCB_HOME")) { qputenv("YCB_HOME", m_dir.path().toUtf8()); }
    ~ScopedHome()
    {
        if (m_saved.isEmpty())
            qunsetenv("YCB_HOME");
        else
            qputenv("YCB_HOME", m_saved);
    }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
};

} // namespace testsupport
