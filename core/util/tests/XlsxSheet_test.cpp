/*
 * Checks ReadXlsxSheet against workbooks that the tests build themselves in a temporary folder.
 * One kind is a set of XML parts zipped by writeWorkbook; the other is binary, where
 * xlsbook::stream lays out the records, compoundFile wraps them in sectors and write saves the
 * result. Both kinds hold a "Notes" sheet with a lone 9 and a "Sheet1" with the real data, so
 * picking the wrong sheet shows up at once. The remaining cases are missing sheets and files that
 * are not workbooks, where the reader must return false.
 */
#include "core/util/XlsxSheet.h"

#include "core/util/FileUtils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>
#include <cstring>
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
        // Opening a file for writing does not create its folders, so they are made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(xml);
    };
    // "Sheet1" is second in the list and has id rId7, while the part called sheet1.xml belongs to
    // "Notes". A reader that went by position or part name would return 9.
    put(QStringLiteral("xl/workbook.xml"),
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
        R"(<sheet name="Notes" sheetId="1" r:id="rId1"/><sheet name="Sheet1" sheetId="2" r:id="rId7"/>)"
        R"(</sheets></workbook>)");
    // One target is relative to the xl folder, the other starts at the package root with a slash;
    // both forms must resolve.
    put(QStringLiteral("xl/_rels/workbook.xml.rels"),
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Target="worksheets/sheet1.xml"/>)"
        R"(<Relationship Id="rId7" Target="/xl/worksheets/data.xml"/></Relationships>)");
    // Cells refer to these by position from 0. Entry 1 is split into two runs that must be joined
    // to 数量.
    put(QStringLiteral("xl/sharedStrings.xml"),
        QStringLiteral("<sst><si><t>商品编号</t></si><si><r><t>数</t></r><r><t>量</t></r></si>"
                       "<si><t>P-1</t></si></sst>").toUtf8());
    put(QStringLiteral("xl/worksheets/sheet1.xml"),
        R"(<worksheet><sheetData><row r="1"><c r="A1"><v>9</v></c></row></sheetData></worksheet>)");
    // B1 is left out, and row 2 jumps from C to AB, so the column has to come from the cell's
    // reference and not from counting cells.
    put(QStringLiteral("xl/worksheets/data.xml"),
        QStringLiteral("<worksheet><sheetData>"
                       "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c></row>"
                       "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>2</v></c><c r=\"C2\"><v>2.5</v></c>"
                       "<c r=\"AB2\" t=\"inlineStr\"><is><t>备注</t></is></c></row>"
                       "</sheetData></worksheet>").toUtf8());
    // The book lies beside the parts folder, not in it, so it cannot be packed into itself.
    const QString book = dir.filePath(QStringLiteral("book.xlsx"));
    ZipFiles(root + QLatin1Char('/'), book, true);
    return book;
}

TEST(XlsxSheet, ReadsTheNamedSheetWithSharedInlineAndMissingCells)
{
    QTemporaryDir dir;
    const QString book = writeWorkbook(dir);
    QList<QStringList> rows;
    // Asked for in lower case although the book says "Sheet1": the name is matched without regard
    // to case.
    ASSERT_TRUE(ReadXlsxSheet(book, QStringLiteral("sheet1"), rows));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("商品编号"), QString(), QStringLiteral("数量")}));
    // With A as 1 and B as 2, AB is 1 * 26 + 2 = 28, which puts its value at index 27.
    ASSERT_EQ(rows[1].size(), 28); // AB is the 28th column
    EXPECT_EQ(rows[1][0], QStringLiteral("P-1"));
    EXPECT_EQ(rows[1][1], QString());
    EXPECT_EQ(rows[1][2], QStringLiteral("2.5"));
    EXPECT_EQ(rows[1][27], QStringLiteral("备注"));

    // Emptied by hand, so the check does not depend on whether the reader clears the list.
    rows.clear();
    ASSERT_TRUE(ReadXlsxSheet(book, QStringLiteral("Notes"), rows));
    EXPECT_EQ(rows, (QList<QStringList>{{QStringLiteral("9")}}));
}

// A legacy workbook as a spreadsheet program stores it: a BIFF8 stream "Workbook" (shared strings,
// one sheet record per sheet, then each sheet's cells) inside an OLE compound file.
namespace xlsbook {

// Little-endian whatever the host. The length is passed to append because either byte may be zero.
void put16(QByteArray& b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

void put32(QByteArray& b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

// A record is its type, its body length and the body. Nothing is split into continuation records,
// so a body must stay within the BIFF8 limit of 8224 bytes.
void record(QByteArray& b, quint16 type, const QByteArray& body)
{
    put16(b, type);
    put16(b, quint16(body.size()));
    b += body;
}

// Writes neither a length nor a terminator; the callers put the count in front.
QByteArray utf16(const QString& s)
{
    QByteArray b;
    for (QChar c : s)
        put16(b, c.unicode());
    return b;
}

// The kind tells the workbook globals (0x0005) from a worksheet (0x0010).
QByteArray bof(quint16 kind)
{
    QByteArray b;
    put16(b, 0x0600);
    put16(b, kind);
    put16(b, 0x0DBB);
    put16(b, 0x07CC);
    put32(b, 0);
    put32(b, 0x0206);
    return b;
}

// Rows and columns count from 0. Since an empty text marks a number, a cell with an empty string
// cannot be expressed.
struct Cell {
    int row, col;
    QString text; // a number when empty
    double number = 0;
};

// The name's length is stored in one byte, and the cells are written in list order.
struct Sheet {
    QString name;
    QList<Cell> cells;
};

// Works in two passes: the globals are written first with a zero in place of each sheet's offset,
// then the sheets are appended and the offsets filled in once they are known.
QByteArray stream(const QList<Sheet>& sheets)
{
    // Each distinct text is kept once, and its position here is the number its cells store.
    QStringList sst;
    for (const Sheet& sh : sheets)
        for (const Cell& c : sh.cells)
            if (!c.text.isEmpty() && !sst.contains(c.text))
                sst << c.text;
    QByteArray globals;
    record(globals, 0x0809, bof(0x0005));
    QByteArray b;
    put16(b, 1200);
    record(globals, 0x0042, b);
    b.clear();
    put32(b, quint32(sst.size()));
    put32(b, quint32(sst.size()));
    for (const QString& s : sst) {
        // The character count takes two bytes, and the flag byte 1 announces 16-bit characters: 数量
        // becomes count 2, flag 1 and four bytes of text.
        put16(b, quint16(s.size()));
        b.append(char(1));
        b += utf16(s);
    }
    record(globals, 0x00FC, b);
    QList<int> offsetAt;
    for (const Sheet& sh : sheets) {
        // Remembers where the sheet's offset field will lie: past the record's 4-byte header, at
        // the start of its body. A record starting at 100 has the field at 104.
        offsetAt << globals.size() + 4;
        b.clear();
        put32(b, 0);
        b.append(char(0));
        b.append(char(0));
        // Here the length is one byte, unlike the two bytes in the shared strings.
        b.append(char(sh.name.size()));
        b.append(char(1));
        b += utf16(sh.name);
        record(globals, 0x0085, b);
    }
    record(globals, 0x000A, {});
    // The globals stay at the front, so the remembered positions hold in the full stream too.
    QByteArray all = globals;
    for (int i = 0; i < sheets.size(); ++i) {
        // Must run before the sheet's first record is appended, while the current size is still
        // the position where that record will start. data() is fetched anew each time because
        // appending may move the buffer.
        qToLittleEndian(quint32(all.size()), all.data() + offsetAt[i]);
        record(all, 0x0809, bof(0x0010));
        // The extent is one past the last used row and column: the test's Sheet1, reaching row 2
        // and column 5, gives 3 and 6.
        int rows = 0, cols = 0;
        for (const Cell& c : sheets[i].cells) {
            rows = qMax(rows, c.row + 1);
            cols = qMax(cols, c.col + 1);
        }
        b.clear();
        put32(b, 0);
        put32(b, quint32(rows));
        put16(b, 0);
        put16(b, quint16(cols));
        put16(b, 0);
        record(all, 0x0200, b);
        for (const Cell& c : sheets[i].cells) {
            b.clear();
            put16(b, quint16(c.row));
            put16(b, quint16(c.col));
            put16(b, 0);
            if (!c.text.isEmpty()) {
                put32(b, quint32(sst.indexOf(c.text)));
                record(all, 0x00FD, b);
            } else {
                // The double's bytes are copied as they lie in memory, which is the file's order
                // on a little-endian machine.
                char raw[8];
                std::memcpy(raw, &c.number, 8);
                b.append(raw, 8);
                record(all, 0x0203, b);
            }
        }
        record(all, 0x000A, {});
    }
    return all;
}

// One FAT sector, one directory sector, then the stream in regular sectors (padded to the
// 4096-byte cutoff, below which it would belong in the mini stream).
QByteArray compoundFile(QByteArray data)
{
    // The single FAT sector has 128 entries, two of them for itself and the directory, so the data
    // may fill at most 126 sectors, or 64512 bytes.
    const quint32 size = quint32(qMax<qsizetype>(data.size(), 4096));
    // Rounds up: 4096 bytes give 8 sectors, 5000 give 10, and the data is padded to match.
    const int sectors = int((size + 511) / 512);
    data.append(QByteArray(sectors * 512 - data.size(), '\0'));
    QByteArray h = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(16, '\0');
    // The last two are powers of two: sectors of 512 bytes and mini sectors of 64.
    for (quint16 v : {0x003E, 0x0003, 0xFFFE, 9, 6})
        put16(h, v);
    h += QByteArray(6, '\0');
    // Among these are one FAT sector, the directory at sector 1 and the 4096 cutoff. The final 0
    // is the first of 109 FAT locations, and the loop below marks the other 108 unused, which
    // brings the header to exactly 512 bytes.
    for (quint32 v : {0u, 1u, 1u, 0u, 4096u, 0xFFFFFFFEu, 0u, 0xFFFFFFFEu, 0u, 0u})
        put32(h, v);
    for (int i = 1; i < 109; ++i)
        put32(h, 0xFFFFFFFF);
    // An entry names the next sector of its chain. Sectors 0 and 1 are the FAT and the directory;
    // data sector i sits at 2 + i and points to 3 + i, so with 8 sectors the chain runs from 2 to
    // 9 and ends there.
    QByteArray fat;
    put32(fat, 0xFFFFFFFD);
    put32(fat, 0xFFFFFFFE);
    for (int i = 0; i < sectors; ++i)
        put32(fat, i + 1 < sectors ? quint32(3 + i) : 0xFFFFFFFE);
    while (fat.size() < 512)
        put32(fat, 0xFFFFFFFF);
    QByteArray dir;
    // Builds a 128-byte directory entry. The name has 64 bytes with its terminator, so at most 31
    // characters fit.
    auto entry = [&](const QString& name, int type, quint32 child, quint32 start, quint32 len) {
        QByteArray e = utf16(name);
        e.append(QByteArray(64 - e.size(), '\0'));
        // The length is in bytes and counts the terminator: "Workbook" gives (8 + 1) * 2 = 18.
        put16(e, quint16((name.size() + 1) * 2));
        e.append(char(type));
        e.append(char(1));
        for (quint32 v : {0xFFFFFFFFu, 0xFFFFFFFFu, child})
            put32(e, v);
        e += QByteArray(36, '\0');
        for (quint32 v : {start, len, 0u})
            put32(e, v);
        dir += e;
    };
    // The root's child is entry 1, so the workbook entry must be added right after it.
    entry(QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0);
    entry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 2, size);
    dir.append(QByteArray(512 - dir.size(), '\0'));
    // This order is what makes the sector numbers above true: FAT 0, directory 1, data from 2.
    return h + fat + dir + data;
}

// The path is returned even if the file could not be opened; the test then fails on reading.
QString write(const QTemporaryDir& dir, const QString& fileName, const QList<Sheet>& sheets)
{
    const QString path = dir.filePath(fileName);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(compoundFile(stream(sheets)));
    return path;
}

} // namespace xlsbook

// The legacy workbook gives the same rows as the .xlsx one: texts from the shared strings,
// numbers as typed, empty cells between filled ones, rows ending at their last filled cell; the
// format is told by the content, so a legacy book named .xlsx still reads.
TEST(XlsxSheet, ReadsALegacyWorkbookAsTheNewOne)
{
    QTemporaryDir dir;
    using xlsbook::Cell;
    // Sheet1 has gaps inside a row, a row starting at its third column and a number with seven
    // integer digits, which must come out without an exponent.
    const QList<xlsbook::Sheet> sheets{
        {QStringLiteral("Notes"), {Cell{0, 0, {}, 9}}},
        {QStringLiteral("Sheet1"),
         {Cell{0, 0, QStringLiteral("商品编号")}, Cell{0, 2, QStringLiteral("数量")}, Cell{1, 0, QStringLiteral("P-1")},
          Cell{1, 2, {}, 2.5}, Cell{1, 5, QStringLiteral("备注")}, Cell{2, 2, {}, 1234567.25}}}};
    for (const QString& name : {QStringLiteral("book.xls"), QStringLiteral("renamed.xlsx")}) {
        SCOPED_TRACE(name.toStdString());
        const QString book = xlsbook::write(dir, name, sheets);
        QList<QStringList> rows;
        ASSERT_TRUE(ReadXlsxSheet(book, QStringLiteral("sheet1"), rows));
        EXPECT_EQ(rows, (QList<QStringList>{
                            {QStringLiteral("商品编号"), QString(), QStringLiteral("数量")},
                            {QStringLiteral("P-1"), QString(), QStringLiteral("2.5"), QString(), QString(), QStringLiteral("备注")},
                            {QString(), QString(), QStringLiteral("1234567.25")}}));
        rows.clear();
        ASSERT_TRUE(ReadXlsxSheet(book, QStringLiteral("Notes"), rows));
        EXPECT_EQ(rows, (QList<QStringList>{{QStringLiteral("9")}}));
        EXPECT_FALSE(ReadXlsxSheet(book, QStringLiteral("Sheet2"), rows));
    }
    // A compound file that holds no workbook stream is no workbook.
    QFile f(dir.filePath(QStringLiteral("broken.xls")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The signature marks it as a compound file, and 608 bytes reach past the 512-byte header, so
    // shortness of the header is not what is tested.
    f.write(QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(600, '\0'));
    f.close();
    QList<QStringList> rows;
    EXPECT_FALSE(ReadXlsxSheet(f.fileName(), QStringLiteral("Sheet1"), rows));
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
    // Plain text under an .xlsx name: the extension alone must not make it a workbook.
    f.write("商品编号,数量\n");
    f.close();
    EXPECT_FALSE(ReadXlsxSheet(text, QStringLiteral("Sheet1"), rows));
    EXPECT_FALSE(ReadXlsxSheet(dir.filePath(QStringLiteral("none.xlsx")), QStringLiteral("Sheet1"), rows));
}

} // namespace
