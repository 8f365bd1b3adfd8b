#include "core/util/XlsxSheet.h"

#include "core/util/FileUtils.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>

bool ReadXlsxSheet(const QString& file, const QString& sheetName, QList<QStringList>& rows)
{
    QTemporaryDir tmp;
    if (!tmp.isValid() || !UnzipFiles(file, tmp.path()))
        return false;
    auto readXml = [&](const QString& rel) {
        QFile f(tmp.filePath(rel));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // workbook.xml names the sheets; its relations give the sheet's part.
    QString relId;
    {
        QXmlStreamReader x(readXml(QStringLiteral("xl/workbook.xml")));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("sheet")
                && x.attributes().value(QLatin1String("name")).compare(sheetName, Qt::CaseInsensitive) == 0)
                relId = x.attributes()
                            .value(QLatin1String("http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
                                   QLatin1String("id"))
                            .toString();
        }
    }
    if (relId.isEmpty())
        return false;
    QString target;
    {
        QXmlStreamReader x(readXml(QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("Relationship")
                && x.attributes().value(QLatin1String("Id")) == relId)
                target = x.attributes().value(QLatin1String("Target")).toString();
        }
    }
    if (target.isEmpty())
        return false;
    if (target.startsWith(QLatin1Char('/')))
        target = target.mid(1);
    else
        target = QStringLiteral("xl/") + target;
    QStringList shared;
    {
        QXmlStreamReader x(readXml(QStringLiteral("xl/sharedStrings.xml")));
        QString cur;
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                inSi = true;
                cur.clear();
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                inSi = false;
                shared << cur;
            } else if (inSi && x.isStartElement() && x.name() == QLatin1String("t")) {
                cur += x.readElementText();
            }
        }
    }
    const QByteArray sheet = readXml(target);
    if (sheet.isEmpty())
        return false;
    QXmlStreamReader x(sheet);
    QStringList row;
    QString type, value, ref;
    auto column = [](const QString& r) {
        int n = 0;
        for (QChar ch : r) {
            if (!ch.isLetter())
                break;
            n = n * 26 + (ch.toUpper().unicode() - 'A' + 1);
        }
        return n - 1;
    };
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("row")) {
            row.clear();
        } else if (x.isEndElement() && x.name() == QLatin1String("row")) {
            rows << row;
        } else if (x.isStartElement() && x.name() == QLatin1String("c")) {
            type = x.attributes().value(QLatin1String("t")).toString();
            ref = x.attributes().value(QLatin1String("r")).toString();
            value.clear();
        } else if (x.isStartElement() && (x.name() == QLatin1String("v") || x.name() == QLatin1String("t"))) {
            value += x.readElementText();
        } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
            const int col = column(ref);
            if (col < 0)
                continue;
            while (row.size() <= col)
                row << QString();
            row[col] = type == QLatin1String("s") ? shared.value(value.toInt()) : value;
        }
    }
    return !x.hasError();
}
