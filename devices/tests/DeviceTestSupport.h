#pragma once
// What the device tests share: a workstation folder with its client ini, pseudo-terminals in
// place of serial and parallel ports, a stand-in for `lp`, and an answerer for the message boxes
// the devices show.
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "devices/DevicePort.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QMessageBox>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace devicetest {

// The master side of a pseudo-terminal; the program opens the slave as its port.
class Pty {
public:
    Pty()
    {
        int slave = -1;
        char name[256] = {};
        if (openpty(&m_master, &slave, name, nullptr, nullptr) == 0) {
            m_path = QString::fromLocal8Bit(name);
            termios t{};
            tcgetattr(slave, &t);
            cfmakeraw(&t);
            cfsetspeed(&t, B1200);
            tcsetattr(slave, TCSANOW, &t);
            ::close(slave);
        }
    }
    ~Pty()
    {
        if (m_master >= 0)
            ::close(m_master);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    const QString& path() const { return m_path; }
    bool ok() const { return m_master >= 0; }
    // What the program wrote, waiting up to `ms` for the first byte and a little for the rest.
    QByteArray read(int ms = 1000)
    {
        QByteArray out;
        pollfd p{m_master, POLLIN, 0};
        int wait = ms;
        while (::poll(&p, 1, wait) > 0 && (p.revents & POLLIN)) {
            char buf[4096];
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n <= 0)
                break;
            out.append(buf, n);
            wait = 50;
        }
        return out;
    }
    void write(const QByteArray& bytes) { ASSERT_EQ(::write(m_master, bytes.constData(), size_t(bytes.size())), bytes.size()); }
    // The line settings the slave has now.
    termios settings() const
    {
        termios t{};
        tcgetattr(m_master, &t);
        return t;
    }

private:
    int m_master = -1;
    QString m_path;
};

// A folder template for these tests' folders. A path under /dev names a device, so they keep off
// a temporary folder there (the test run may use a memory file system): the working folder then.
inline QString folderTemplate()
{
    const QString tmp = QDir::tempPath();
    return (tmp.startsWith(QLatin1String("/dev/")) ? QDir::currentPath() : tmp) + QStringLiteral("/devices-XXXXXX");
}

// A workstation folder of its own for each test.
class Workstation : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", dir.path().toUtf8());
        m_savedLp = RawPrintProgram();
    }
    void TearDown() override
    {
        RawPrintProgram() = m_savedLp;
        qunsetenv("LP_EXIT");
        if (m_savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", m_savedHome);
    }
    void ini(const char* section, const char* key, const QString& value)
    {
        WriteClientIni(QLatin1String(key), value, QLatin1String(section));
    }
    QString iniValue(const char* section, const char* key) const
    {
        return ReadClientIni(QLatin1String(key), QStringLiteral("<none>"), QLatin1String(section));
    }
    void mapPort(const char* name, const QString& path) { ini("DevicePorts", name, path); }
    QString file(const QString& name) const { return dir.filePath(name); }
    static QByteArray contents(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A stand-in for `lp`: records its arguments and each job in jobs/NNN.bin; exits with
    // $LP_EXIT; with a file named "hold" present it waits until the file is gone.
    void fakeLp()
    {
        QDir(dir.path()).mkpath(QStringLiteral("jobs"));
        const QString script = file(QStringLiteral("lp.sh"));
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\ncd '%1'\nwhile [ -e hold ]; do sleep 0.02; done\n"
                               "n=$(ls jobs | wc -l)\necho \"$@\" >> args.txt\n"
                               "cat > jobs/$(printf %03d $n).bin\nexit ${LP_EXIT:-0}\n")
                    .arg(dir.path())
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        RawPrintProgram() = script;
    }
    QList<QByteArray> jobs() const
    {
        QList<QByteArray> out;
        const QDir d(dir.filePath(QStringLiteral("jobs")));
        for (const QString& name : d.entryList(QDir::Files, QDir::Name))
            out << contents(d.filePath(name));
        return out;
    }
    static QByteArray golden(const char* name) { return contents(QStringLiteral(YCB_DEVICES_GOLDEN "/") + QLatin1String(name)); }

    QTemporaryDir dir{folderTemplate()};

private:
    QByteArray m_savedHome;
    QString m_savedLp;
};

struct ShownBox {
    QString caption, text;
};

// Answers every message box shown while it lives: the system boxes with the given buttons in turn
// (then their default), the program's message form with OK; other dialogs go to `dialogs`.
class Answerer {
public:
    explicit Answerer(QList<QMessageBox::StandardButton> answers = {}, std::function<void(QDialog&)> dialogs = {})
        : m_answers(std::move(answers)), m_dialogs(std::move(dialogs)), m_hook([this](QDialog& d) { handle(d); })
    {
    }
    const QList<ShownBox>& shown() const { return m_shown; }
    QStringList texts() const
    {
        QStringList out;
        for (const ShownBox& b : m_shown)
            out << b.text;
        return out;
    }
    QList<QMessageBox*> boxes;
    QList<QMessageBox::StandardButtons> buttons;

private:
    void handle(QDialog& d)
    {
        if (auto* box = qobject_cast<QMessageBox*>(&d)) {
            m_shown.push_back({box->windowTitle(), box->text()});
            buttons << box->standardButtons();
            const QMessageBox::StandardButton answer = m_answers.isEmpty() ? QMessageBox::NoButton : m_answers.takeFirst();
            QAbstractButton* b = answer != QMessageBox::NoButton ? box->button(answer) : static_cast<QAbstractButton*>(box->defaultButton());
            if (!b)
                b = box->buttons().value(0);
            if (b)
                b->click();
            return;
        }
        if (auto* form = qobject_cast<TfrmMessageForm*>(&d)) {
            m_shown.push_back({form->windowTitle(), form->Text()});
            form->OkBtn->click();
            return;
        }
        if (m_dialogs)
            m_dialogs(d);
    }
    QList<QMessageBox::StandardButton> m_answers;
    std::function<void(QDialog&)> m_dialogs;
    QList<ShownBox> m_shown;
    ScopedModalHook m_hook;
};

} // namespace devicetest
