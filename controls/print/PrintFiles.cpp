#include "controls/print/PrintFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QTextStream>

QString GetPrintExePath()
{
    QString home = qEnvironmentVariable("YCB_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share/yichebao");
    if (!home.endsWith(QLatin1Char('/')))
        home += QLatin1Char('/');
    return home;
}

QString WinPrintFileName()
{
    return GetPrintExePath() + QStringLiteral("WinPrint.Dat");
}

QString PrintBaseCaption(const QString& caption)
{
    QString base = caption.trimmed();
    const int p = base.indexOf(QStringLiteral("【"));
    if (p >= 0)
        base = base.left(p);
    return base;
}

QString GetPrintSection(const QString& caption, TFormMode mode)
{
    return PrintBaseCaption(caption) + QLatin1Char('_') + QString::number(int(mode));
}

TPrintIni::TPrintIni(const QString& fileName) : file_(fileName)
{
    load();
}

bool TPrintIni::Exists() const
{
    return QFileInfo::exists(file_);
}

void TPrintIni::load()
{
    sections_.clear();
    QFile f(file_);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(f.readAll());
    Section* cur = nullptr;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2);
            cur = nullptr;
            for (auto& s : sections_)
                if (s.name.compare(name, Qt::CaseInsensitive) == 0)
                    cur = &s;
            if (!cur) {
                sections_.push_back({name, {}});
                cur = &sections_.back();
            }
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (!cur || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        bool found = false;
        for (auto& kv : cur->keys)
            if (kv.first.compare(key, Qt::CaseInsensitive) == 0) {
                found = true;  // the first of two equal keys wins, as the reader finds it first
                break;
            }
        if (!found)
            cur->keys.emplace_back(key, line.mid(eq + 1));
    }
}

void TPrintIni::save() const
{
    QDir().mkpath(QFileInfo(file_).absolutePath());
    QSaveFile f(file_);
    if (!f.open(QIODevice::WriteOnly))
        return;
    QByteArray out;
    for (const auto& s : sections_) {
        out += '[' + s.name.toUtf8() + "]\r\n";
        for (const auto& kv : s.keys)
            out += kv.first.toUtf8() + '=' + kv.second.toUtf8() + "\r\n";
        out += "\r\n";
    }
    f.write(out);
    f.commit();
}

const QString* TPrintIni::find(const QString& section, const QString& key) const
{
    for (const auto& s : sections_)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            for (const auto& kv : s.keys)
                if (kv.first.compare(key, Qt::CaseInsensitive) == 0)
                    return &kv.second;
    return nullptr;
}

QString TPrintIni::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const QString* v = find(section, key);
    return v ? *v : def;
}

int TPrintIni::ReadInteger(const QString& section, const QString& key, int def) const
{
    const QString* v = find(section, key);
    if (!v)
        return def;
    bool ok = false;
    const int n = v->trimmed().toInt(&ok);
    return ok ? n : def;
}

bool TPrintIni::ReadBool(const QString& section, const QString& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TPrintIni::WriteString(const QString& section, const QString& key, const QString& value)
{
    Section* sec = nullptr;
    for (auto& s : sections_)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            sec = &s;
    if (!sec) {
        sections_.push_back({section, {}});
        sec = &sections_.back();
    }
    bool done = false;
    for (auto& kv : sec->keys)
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0) {
            kv.second = value;
            done = true;
            break;
        }
    if (!done)
        sec->keys.emplace_back(key, value);
    save();
}

void TPrintIni::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TPrintIni::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

namespace {
TPrintMessageHook& messageHook()
{
    static TPrintMessageHook hook;
    return hook;
}
}

TPrintMessageHook SetPrintMessageHook(TPrintMessageHook hook)
{
    TPrintMessageHook old = std::move(messageHook());
    messageHook() = std::move(hook);
    return old;
}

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
