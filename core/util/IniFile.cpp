#include "core/util/IniFile.h"
#include "core/util/NumberUtils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <vector>

namespace {

// One line of the file: a key=value entry, or any other line kept verbatim.
struct Line {
    QString key;   // empty for a kept line
    QString value;
    QString raw;
};

struct Section {
    QString name; // empty for the lines before the first section header
    bool header = false;
    QString rawHeader;
    std::vector<Line> lines;
};

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString unquote(const QString& v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

} // namespace

struct TIniFile::Data {
    QString fileName;
    bool autoSave = true;
    std::vector<Section> sections;

    Section* find(const QString& name)
    {
        for (auto& s : sections)
            if (s.header && sameName(s.name, name))
                return &s;
        return nullptr;
    }
    const Section* find(const QString& name) const { return const_cast<Data*>(this)->find(name); }

    void load()
    {
        sections.clear();
        sections.push_back({});
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly))
            return;
        QByteArray bytes = f.readAll();
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        const QString text = QString::fromUtf8(bytes);
        const QStringList lines = text.split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QString raw = lines[i];
            if (raw.endsWith('\r'))
                raw.chop(1);
            if (i == lines.size() - 1 && raw.isEmpty())
                break;
            const QString t = raw.trimmed();
            if (t.startsWith('[') && t.contains(']')) {
                Section s;
                s.header = true;
                s.name = t.mid(1, t.indexOf(']') - 1).trimmed();
                s.rawHeader = raw;
                sections.push_back(std::move(s));
                continue;
            }
            Line l;
            l.raw = raw;
            const qsizetype eq = raw.indexOf('=');
            if (eq > 0 && !t.startsWith(';')) {
                l.key = raw.left(eq).trimmed();
                l.value = unquote(raw.mid(eq + 1).trimmed());
            }
            sections.back().lines.push_back(std::move(l));
        }
    }

    QByteArray serialize() const
    {
        QString out;
        for (const auto& s : sections) {
            if (s.header)
                out += (s.rawHeader.isEmpty() ? '[' + s.name + ']' : s.rawHeader) + '\n';
            for (const auto& l : s.lines)
                out += (l.key.isEmpty() ? l.raw : l.key + '=' + l.value) + '\n';
        }
        return out.toUtf8();
    }
};

TIniFile::TIniFile(const QString& fileName, bool autoSave) : d(std::make_unique<Data>())
{
    d->fileName = fileName;
    d->autoSave = autoSave;
    d->load();
}

TIniFile::~TIniFile() = default;

const QString& TIniFile::FileName() const { return d->fileName; }
void TIniFile::SetAutoSave(bool on) { d->autoSave = on; }
void TIniFile::Reload() { d->load(); }

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    if (const Section* s = d->find(section))
        for (const auto& l : s->lines)
            if (!l.key.isEmpty() && sameName(l.key, key))
                return l.value;
    return def;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    const QString v = ReadString(section, key).trimmed();
    bool ok = false;
    int n = 0;
    if (v.startsWith('$'))
        n = v.mid(1).toInt(&ok, 16);
    else if (v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        n = v.mid(2).toInt(&ok, 16);
    else
        n = v.toInt(&ok, 10);
    return ok ? n : def;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    if (!ValueExists(section, key))
        return def;
    return ReadString(section, key) == QLatin1String("True");
}

double TIniFile::ReadFloat(const QString& section, const QString& key, double def) const
{
    const QString v = ReadString(section, key).trimmed();
    bool ok = false;
    const double x = v.toDouble(&ok);
    return ok ? x : def;
}

bool TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // Line breaks would start a new entry on the next read.
    QString v = value;
    v.replace('\r', ' ').replace('\n', ' ');
    Section* s = d->find(section);
    if (!s) {
        Section ns;
        ns.header = true;
        ns.name = section;
        d->sections.push_back(std::move(ns));
        s = &d->sections.back();
    }
    for (auto& l : s->lines)
        if (!l.key.isEmpty() && sameName(l.key, key)) {
            // The same value again writes nothing: a window saving its unchanged layout on
            // every close would otherwise rewrite (and sync) the file each time.
            if (l.value == v)
                return true;
            l.value = v;
            return changed();
        }
    // New keys go after the last entry, before trailing blank lines.
    auto at = s->lines.end();
    while (at != s->lines.begin() && std::prev(at)->key.isEmpty() && std::prev(at)->raw.trimmed().isEmpty())
        --at;
    s->lines.insert(at, Line{key, v, {}});
    return changed();
}

bool TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

bool TIniFile::WriteFloat(const QString& section, const QString& key, double value)
{
    return WriteString(section, key, FloatToStr(value));
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    if (const Section* s = d->find(section))
        for (const auto& l : s->lines)
            if (!l.key.isEmpty())
                keys << l.key;
    return keys;
}

QStringList TIniFile::ReadSections() const
{
    QStringList names;
    for (const auto& s : d->sections)
        if (s.header)
            names << s.name;
    return names;
}

QStringList TIniFile::ReadSectionValues(const QString& section) const
{
    QStringList out;
    if (const Section* s = d->find(section))
        for (const auto& l : s->lines)
            if (!l.key.isEmpty())
                out << l.key + '=' + l.value;
    return out;
}

bool TIniFile::SectionExists(const QString& section) const { return d->find(section) != nullptr; }

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    if (const Section* s = d->find(section))
        for (const auto& l : s->lines)
            if (!l.key.isEmpty() && sameName(l.key, key))
                return true;
    return false;
}

bool TIniFile::DeleteKey(const QString& section, const QString& key)
{
    Section* s = d->find(section);
    if (!s)
        return true;
    const auto before = s->lines.size();
    std::erase_if(s->lines, [&](const Line& l) { return !l.key.isEmpty() && sameName(l.key, key); });
    return before == s->lines.size() ? true : changed();
}

bool TIniFile::EraseSection(const QString& section)
{
    const auto before = d->sections.size();
    std::erase_if(d->sections, [&](const Section& s) { return s.header && sameName(s.name, section); });
    return before == d->sections.size() ? true : changed();
}

bool TIniFile::changed() { return d->autoSave ? UpdateFile() : true; }

bool TIniFile::UpdateFile()
{
    const QFileInfo info(d->fileName);
    QDir().mkpath(info.absolutePath());
    QSaveFile f(d->fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(d->serialize());
    return f.commit();
}

QString GetWorkstationFolder()
{
    QString home = qEnvironmentVariable("YCB_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share/yichebao");
    if (!home.endsWith('/'))
        home += '/';
    return home;
}

QString FindProgramFile(const QString& relativeName)
{
    const QString local = GetWorkstationFolder() + relativeName;
    if (QFileInfo::exists(local))
        return local;
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + '/' + relativeName;
        if (QFileInfo::exists(beside))
            return beside;
    }
    return local;
}
