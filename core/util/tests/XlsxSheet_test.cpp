#include "core/util/XlsxSheet.h"

#include "core/util/FileUtils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A workbook of two sheets as a spreadsheet program writes it: the second sheet's part is
// named through the relations, texts go through the shared strings or inline, cells may be left
// out of a row.
QString writeWorkbook(const QTemporaryDir& dir)
{
    const QString root = dir.filePath(QStringLiteral("parts"));
    auto put = [&](const QString& rel, const QByteArray& xml) {
        const QString path = root + QLatin1Char('/') + rel;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(xml);
    };
    put(QStringLiteral("xl/workbook.xml"),
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
        R"(<sheet name="Notes" sheetId="1" r:id="rId1"/><sheet name="Sheet1" sheetId="2" r:id="rId7"/>)"
        R"(</sheets></workbook>)");
    put(QStringLiteral("xl/_rels/workbook.xml.rels"),
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Target="worksheets/sheet1.xml"/>)"
        R"(<Relationship Id="rId7" Target="/xl/worksheets/data.xml"/></Relationships>)");
    put(QStringLiteral("xl/sharedStrings.xml"),
        QStringLiteral("<sst><si><t>商品编号</t></si><si><r><t>数</t></r><r><t>量</t></r></si>"
                       "<si><t>P-1</t></si></sst>").toUtf8());
    put(QStringLiteral("xl/worksheets/sheet1.xml"),
        R"(<worksheet><sheetData><row r="1"><c r="A1"><v>9</v></c></row></sheetData></worksheet>)");
    put(QStringLiteral("xl/worksheets/data.xml"),
        QStringLiteral("<worksheet><sheetData>"
                       "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c></row>"
                       "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>2</v></c><c r=\"C2\"><v>2.5</v></c>"
                       "<c r=\"AB2\" t=\"inlineStr\"><is><t>备注</t></is></c></row>"
                       "</sheetData></worksheet>").toUtf8());
    const QString book = dir.filePath(QStringLiteral("book.xlsx"));
    ZipFiles(root + QLatin1Char('/'), book, true);
    return book;
}

TEST(XlsxSheet, ReadsTheNamedSheetWithSharedInlineAndMissingCells)
{
    QTemporaryDir dir;
    const QString book = writeWorkbook(dir);
    QList<QStringList> rows;
    ASSERT_TRUE(ReadXlsxSheet(book, QStringLiteral("sheet1"), rows));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("商品编号"), QString(), QStringLiteral("数量")}));
    ASSERT_EQ(rows[1].size(), 28); // AB is the 28th column
    EXPECT_EQ(rows[1][0], QStringLiteral("P-1"));
    EXPECT_EQ(rows[1][1], QString());
    EXPECT_EQ(rows[1][2], QStringLiteral("2.5"));
    EXPECT_EQ(rows[1][27], QStringLiteral("备注"));

    rows.clear();
    ASSERT_TRUE(ReadXlsxSheet(book, QStringLiteral("Notes"), rows));
    EXPECT_EQ(rows, (QList<QStringList>{{QStringLiteral("9")}}));
}

TEST(XlsxSheet, RefusesAMissingSheetAndAFileThatIsNoWorkbook)
{
    QTemporaryDir dir;
    const QString book = writeWorkbook(dir);
    QList<QStringList> rows;
    EXPECT_FALSE(ReadXlsxSheet(book, QStringLiteral("Sheet2"), rows));
    const QString text = dir.filePath(QStringLiteral("plain.xlsx"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("商品编号,数量\n");
    f.close();
    EXPECT_FALSE(ReadXlsxSheet(text, QStringLiteral("Sheet1"), rows));
    EXPECT_FALSE(ReadXlsxSheet(dir.filePath(QStringLiteral("none.xlsx")), QStringLiteral("Sheet1"), rows));
}

} // namespace
