#include "core/util/XlsxSheet.h"

#include "core/util/FileUtils.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>

#include <freexl.h>

namespace {

bool isCompoundFile(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(8) == QByteArray::fromHex("D0CF11E0A1B11AE1");
}

QString xlsCellText(const FreeXL_CellValue& v)
{
    switch (v.type) {
    case FREEXL_CELL_INT:
        return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return QString::number(v.value.double_value, 'g', 15);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(v.value.text_value);
    default:
        return {};
    }
}

// The rows as the .xlsx reader gives them: each row ends at its last filled cell.
bool readXlsSheet(const QString& file, const QString& sheetName, QList<QStringList>& rows)
{
    const void* book = nullptr;
    if (freexl_open(QFile::encodeName(file).constData(), &book) != FREEXL_OK)
        return false;
    struct Closer {
        const void* b;
        ~Closer() { freexl_close(b); }
    } closer{book};
    unsigned int count = 0;
    if (freexl_get_info(book, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        return false;
    for (unsigned int i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(book, quint16(i), &name) != FREEXL_OK || !name
            || QString::fromUtf8(name).compare(sheetName, Qt::CaseInsensitive) != 0)
            continue;
        unsigned int height = 0;
        unsigned short width = 0;
        if (freexl_select_active_worksheet(book, quint16(i)) != FREEXL_OK
            || freexl_worksheet_dimensions(book, &height, &width) != FREEXL_OK)
            return false;
        for (unsigned int r = 0; r < height; ++r) {
            QStringList row;
            for (unsigned short c = 0; c < width; ++c) {
                FreeXL_CellValue v;
                row << (freexl_get_cell_value(book, r, c, &v) == FREEXL_OK ? xlsCellText(v) : QString());
            }
            while (!row.isEmpty() && row.last().isEmpty())
                row.removeLast();
            rows << row;
        }
        return true;
    }
    return false;
}

} // namespace

bool ReadXlsxSheet(const QString& file, const QString& sheetName, QList<QStringList>& rows)
{
    if (isCompoundFile(file))
        return readXlsSheet(file, sheetName, rows);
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
