#include "server/store/Db.h"
#include "server/store/PacketRows.h"
#include "server/store/Password.h"
#include "server/store/Store.h"
#include "wire/Value.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

using store::Db;

namespace {

std::unique_ptr<Db> openIn(const QTemporaryDir& dir, const QString& file = QStringLiteral("t.db"))
{
    QString err;
    auto db = Db::open(dir.filePath(file), &err);
    EXPECT_TRUE(db) << err.toStdString();
    return db;
}

store::StoreHooks testHooks()
{
    store::StoreHooks h;
    h.initCatalogue = [](Db& db, QString* e) {
        return db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS TovraDataBaseQX(ID INTEGER PRIMARY KEY "
                                      "AUTOINCREMENT, DBCaption TEXT, DBName TEXT UNIQUE)"),
                       e);
    };
    h.initAccountSet = [](Db& db, QString* e) {
        return db.exec(QStringLiteral("CREATE TABLE Seed(v TEXT); INSERT INTO Seed VALUES('first')"), e);
    };
    return h;
}

} // namespace

TEST(Db, OpensWithWalNormalSyncAndForeignKeys)
{
    QTemporaryDir dir;
    auto db = openIn(dir);
    ASSERT_TRUE(db);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("PRAGMA synchronous")).toInt(), 1);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
}

TEST(Db, AMisspeltQuotedColumnFailsInsteadOfReadingAsText)
{
    QTemporaryDir dir;
    auto db = openIn(dir);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE T(LongName TEXT); INSERT INTO T VALUES('x')")));
    store::Stmt s(db->handle(), QStringLiteral("SELECT \"LongNmae\" FROM T"));
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains(QLatin1String("LongNmae"))) << s.error().toStdString();
}

TEST(Db, BindsEachValueKindAsItsStorageClass)
{
    QTemporaryDir dir;
    auto db = openIn(dir);
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE V(x)")));
    struct Case {
        QVariant in;
        const char* storage;
        QVariant stored;
    };
    const QDateTime when(QDate(2026, 12, 15), QTime(9, 30, 5));
    const Case cases[] = {
        {QVariant(), "null", QVariant()},
        {true, "integer", qint64(1)},
        {false, "integer", qint64(0)},
        {42, "integer", qint64(42)},
        {qint64(1) << 40, "integer", qint64(1) << 40},
        {2.5, "real", 2.5},
        {QStringLiteral("汽车配件"), "text", QStringLiteral("汽车配件")},
        {when, "text", QStringLiteral("2026-12-15 09:30:05")},
        {QByteArray("\x00\x01\xff", 3), "blob", QByteArray("\x00\x01\xff", 3)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM V")));
        store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO V VALUES(?)"));
        ins.bind(1, c.in);
        EXPECT_FALSE(ins.step());
        EXPECT_TRUE(ins.error().isEmpty()) << ins.error().toStdString();
        store::Stmt sel(db->handle(), QStringLiteral("SELECT typeof(x), x FROM V"));
        ASSERT_TRUE(sel.step());
        EXPECT_EQ(sel.text(0).toStdString(), c.storage) << c.in.typeName();
        EXPECT_EQ(sel.value(1), c.stored) << c.in.typeName();
    }
}

TEST(Db, PacketFieldsAreTypedFromDeclaredTypesAndValuesFollowThem)
{
    QTemporaryDir dir;
    auto db = openIn(dir);
    ASSERT_TRUE(db->exec(QStringLiteral(
        "CREATE TABLE G(ID INTEGER, Code VARCHAR(25), Qty REAL, Price NUMERIC(18,4), Made DATETIME, "
        "Ok BIT, Pic IMAGE, Loose, Memo TEXT);"
        // NUMERIC keeps a whole number as an integer; the packet must still carry a float.
        "INSERT INTO G VALUES(1, '0001', 1.5, 12, '2026-01-02 03:04:05', 1, x'0102', 7, 'm');"
        "INSERT INTO G VALUES(NULL, NULL, NULL, 3.25, '2026-01-02', 0, NULL, 'mixed', NULL);")));
    wire::Packet p;
    QString err;
    ASSERT_TRUE(store::queryPacket(db->handle(), QStringLiteral("SELECT * FROM G ORDER BY rowid"), {}, &p, &err))
        << err.toStdString();
    struct Expect {
        const char* name;
        wire::FieldType type;
        QMetaType::Type first;
    };
    const Expect want[] = {
        {"ID", wire::FieldType::Integer, QMetaType::LongLong},
        {"Code", wire::FieldType::Text, QMetaType::QString},
        {"Qty", wire::FieldType::Float, QMetaType::Double},
        {"Price", wire::FieldType::Float, QMetaType::Double},
        {"Made", wire::FieldType::DateTime, QMetaType::QDateTime},
        {"Ok", wire::FieldType::Boolean, QMetaType::Bool},
        {"Pic", wire::FieldType::Blob, QMetaType::QByteArray},
        {"Loose", wire::FieldType::Integer, QMetaType::LongLong}, // no declared type: the first value's
        {"Memo", wire::FieldType::Text, QMetaType::QString},
    };
    ASSERT_EQ(p.fields.size(), std::size(want));
    ASSERT_EQ(p.rows.size(), 2);
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(p.fields[int(i)].name.toStdString(), want[i].name);
        EXPECT_EQ(p.fields[int(i)].type, want[i].type) << want[i].name;
        EXPECT_EQ(p.rows[0][int(i)].typeId(), want[i].first) << want[i].name;
    }
    EXPECT_EQ(p.fields[1].size, 25);
    EXPECT_EQ(p.rows[0][3].toDouble(), 12.0);
    EXPECT_EQ(p.rows[0][4].toDateTime(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(p.rows[1][4].toDateTime(), QDateTime(QDate(2026, 1, 2), QTime(0, 0)));
    EXPECT_EQ(p.rows[1][5], QVariant(false));
    EXPECT_FALSE(p.rows[1][0].isValid());
    // A text where the first row had an integer is kept as it is, not turned into 0.
    EXPECT_EQ(p.rows[1][7], QVariant(QStringLiteral("mixed")));
}

TEST(Db, ExpressionColumnsTakeTheirTypeFromTheFirstNonNullValue)
{
    QTemporaryDir dir;
    auto db = openIn(dir);
    wire::Packet p;
    QString err;
    ASSERT_TRUE(store::queryPacket(db->handle(),
                                   QStringLiteral("SELECT NULL AS a, 2.5 AS b, 'x' AS c UNION ALL SELECT 3, 1, 'yy'"),
                                   {}, &p, &err));
    ASSERT_EQ(p.fields.size(), 3);
    EXPECT_EQ(p.fields[0].type, wire::FieldType::Integer);
    EXPECT_EQ(p.fields[1].type, wire::FieldType::Float);
    EXPECT_EQ(p.fields[2].type, wire::FieldType::Text);
    EXPECT_EQ(p.fields[2].size, 2); // the widest value, lacking a declared width
    EXPECT_EQ(p.rows[1][1].typeId(), QMetaType::Double);
}

TEST(Db, QueryPacketRunsEveryStatementAndAnswersWithTheLast)
{
    QTemporaryDir dir;
    auto db = openIn(dir);
    wire::Packet p;
    QString err;
    ASSERT_TRUE(store::queryPacket(db->handle(),
                                   QStringLiteral("CREATE TABLE A(v); INSERT INTO A VALUES(?); SELECT v FROM A;"),
                                   {QStringLiteral("bound")}, &p, &err))
        << err.toStdString();
    ASSERT_EQ(p.rows.size(), 1);
    EXPECT_EQ(p.rows[0][0], QVariant(QStringLiteral("bound")));
    EXPECT_FALSE(store::queryPacket(db->handle(), QStringLiteral("SELECT * FROM Missing"), {}, &p, &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_TRUE(p.fields.isEmpty());
}

// Rows that are only sent are written straight from the statement; a client must get the same
// bytes as from the packet of variants, whatever the cells hold.
TEST(Db, EncodedPacketsCarryTheBytesOfTheVariantPacket)
{
    QTemporaryDir dir;
    auto db = openIn(dir);
    ASSERT_TRUE(db->exec(QStringLiteral(
        "CREATE TABLE E(ID INTEGER, Code VARCHAR(25), Qty REAL, Price NUMERIC(18,4), Made DATETIME, "
        "Ok BIT, Pic IMAGE, Loose, Memo TEXT);"
        "INSERT INTO E VALUES(NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"
        "INSERT INTO E VALUES(-5, '0001', 1.5, 12, '2026-01-02 03:04:05', 1, x'0102', 7, '机油滤清器 5W-30');"
        "INSERT INTO E VALUES(9223372036854775807, 'x', 2, 0.1, '2026-01-02', 0, x'', 'mixed', '');"
        // Values of another class than the column's; texts Qt would not give back byte for byte.
        "INSERT INTO E VALUES('text in int', 12, 'qty?', '3', 'not a date', 'TRUE', 'pic as text', 2.5, "
        "  CAST(x'61ff62' AS TEXT));"
        "INSERT INTO E VALUES(1, CAST(x'efbbbf41' AS TEXT), -0.0, NULL, 45000, ' false ', NULL, x'00', "
        "  CAST(x'c0af' AS TEXT) || 'tail');"
        "INSERT INTO E VALUES(2, CAST(x'f09f9880' AS TEXT), 1e300, 1, '2026-12-15T09:30:00', 2.0, 3, NULL, "
        "  'a' || char(0) || 'b');")));
    const QString queries[] = {
        QStringLiteral("SELECT * FROM E ORDER BY rowid"),
        // Expression columns: the kind comes from the first value that is not null.
        QStringLiteral("SELECT Loose, Memo || '', ID * 1.0 AS F, Made AS M FROM E ORDER BY rowid"),
        QStringLiteral("SELECT * FROM E WHERE 0"),
    };
    for (const QString& q : queries) {
        wire::Packet variants, encoded;
        QString err;
        ASSERT_TRUE(store::queryPacket(db->handle(), q, {}, &variants, &err)) << err.toStdString();
        ASSERT_TRUE(store::queryEncodedPacket(db->handle(), q, {}, &encoded, &err)) << err.toStdString();
        EXPECT_TRUE(encoded.rows.isEmpty());
        EXPECT_EQ(encoded.encodedRows, variants.rows.size()) << q.toStdString();
        QByteArray want, got;
        wire::CborOut w(&want), g(&got);
        variants.write(w);
        encoded.write(g);
        EXPECT_EQ(got.toHex().toStdString(), want.toHex().toStdString()) << q.toStdString();
        for (int i = 0; i < variants.fields.size(); ++i)
            EXPECT_EQ(encoded.fields[i].size, variants.fields[i].size) << q.toStdString() << " column " << i;
    }
    wire::Packet failed;
    QString err;
    EXPECT_FALSE(store::queryEncodedPacket(db->handle(), QStringLiteral("SELECT * FROM Missing"), {}, &failed, &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_TRUE(failed.encoded.isEmpty());
}

namespace {
// The same fields (names, kinds, widths) and the same bytes.
void expectSamePacket(const wire::Packet& got, const wire::Packet& want)
{
    ASSERT_EQ(got.fields.size(), want.fields.size());
    for (int i = 0; i < want.fields.size(); ++i) {
        EXPECT_EQ(got.fields[i].name, want.fields[i].name) << i;
        EXPECT_EQ(got.fields[i].type, want.fields[i].type) << i;
        EXPECT_EQ(got.fields[i].size, want.fields[i].size) << i;
    }
    QByteArray wantBytes, gotBytes;
    wire::CborOut w(&wantBytes), g(&gotBytes);
    want.write(w);
    got.write(g);
    EXPECT_EQ(gotBytes.toHex().toStdString(), wantBytes.toHex().toStdString());
}
} // namespace

// Heads read once with their lines after each must reach the client as the join of the two
// would: the same rows in the same order, cells, kinds and widths; a head without lines gives
// none, the line conditions and the head's columns bound into the lines' statement hold.
TEST(Db, NestedPacketsCarryTheBytesOfTheJoin)
{
    QTemporaryDir dir;
    auto db = openIn(dir);
    ASSERT_TRUE(db->exec(QStringLiteral(
        "CREATE TABLE H(ID INTEGER, Name VARCHAR(10), Day TEXT, Plan TEXT);"
        "CREATE TABLE L(LID INTEGER PRIMARY KEY, HID INTEGER, Qty REAL, Memo, Step TEXT, Plan TEXT);"
        "INSERT INTO H VALUES(1, 'first', '2026-03-02', 'p1'), (2, NULL, '2026-03-01', NULL), (3, 'none', '2026-02-15', 'p3'),"
        "  (4, '机油', '2026-03-02', 'p4');"
        "INSERT INTO L VALUES(1, 1, NULL, NULL, 'a', NULL), (2, 2, 2, 'text', 'b', ''), (3, 1, 1.5, 3, 'a', 'own'),"
        "  (4, 4, 7, x'01', 'a', NULL), (5, 2, NULL, '长文本长文本', 'a', 'x'), (6, 4, -1, NULL, 'c', NULL);")));
    const QString headWhere = QStringLiteral("H.Day >= ?");
    const QString lineWhere = QStringLiteral(" AND L.Step <> ?");
    const QString joined = QStringLiteral(
        "SELECT L.Qty, H.Name, L.Memo, H.ID, COALESCE(NULLIF(L.Plan, ''), H.Plan) AS Plan, H.Day, IFNULL(L.Plan, '') AS PE, "
        "IFNULL(L.Qty, 1) AS Q1, IFNULL(L.Memo, 0) AS MZ FROM H JOIN L ON L.HID = H.ID "
        "WHERE %1%2 ORDER BY H.Day, H.ID, L.LID").arg(headWhere, lineWhere);
    wire::Packet want, got;
    QString err;
    ASSERT_TRUE(store::queryEncodedPacket(db->handle(), joined, {QStringLiteral("2026-02-01"), QStringLiteral("c")}, &want, &err))
        << err.toStdString();
    store::NestedQuery q;
    q.heads = QStringLiteral("SELECT H.ID, H.Name, H.Day, H.Plan FROM H WHERE %1 ORDER BY H.Day, H.ID").arg(headWhere);
    q.headBinds = {QStringLiteral("2026-02-01")};
    // The last three as their IFNULLs would give them.
    q.lines = QStringLiteral("SELECT L.Qty, L.Memo, COALESCE(NULLIF(L.Plan, ''), ?2) AS Plan, L.Plan AS PE, L.Qty AS Q1, L.Memo AS MZ "
                             "FROM L WHERE L.HID = ?1%1 ORDER BY L.LID")
                  .arg(lineWhere);
    q.lineBinds = {QStringLiteral("c")};
    q.linesFromHead = {0, 3};
    q.layout = {-1, 1, -2, 0, -3, 2, -4, -5, -6};
    q.lineNullAs = {0, 0, 0, 'e', '1', '0'};
    ASSERT_TRUE(store::queryNestedPacket(db->handle(), q, &got, &err)) << err.toStdString();
    EXPECT_EQ(got.encodedRows, 5);
    EXPECT_EQ(got.encodedRows, want.encodedRows);
    ASSERT_NO_FATAL_FAILURE(expectSamePacket(got, want));

    // A statement that does not prepare, a failing line and a layout past the columns fail with
    // the reason and nothing prepared.
    const auto fails = [&](store::NestedQuery bad) {
        wire::Packet out;
        QString why;
        EXPECT_FALSE(store::queryNestedPacket(db->handle(), bad, &out, &why));
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(out.encodedRows, 0);
        EXPECT_TRUE(out.fields.isEmpty());
    };
    store::NestedQuery bad = q;
    bad.lines = QStringLiteral("SELECT * FROM Missing WHERE X = ?1");
    fails(bad);
    bad = q;
    bad.lines = QStringLiteral("SELECT abs(-9223372036854775807 - L.HID) FROM L WHERE L.HID = ?1");
    bad.layout = {-1};
    fails(bad);
    bad = q;
    bad.layout = {0, 4};
    fails(bad);
}

// A line column of catalogue ids read as the catalogue's names gives the bytes of the left join
// with IFNULL(name, ''): the name by an id, an empty text for a null name, a missing id, a null
// or a text, and the widest name as the field's width.
TEST(Db, NestedCatalogueNamesCarryTheBytesOfTheLeftJoin)
{
    QTemporaryDir dir;
    auto db = openIn(dir);
    ASSERT_TRUE(db->exec(QStringLiteral(
        "CREATE TABLE H(ID INTEGER);"
        "CREATE TABLE L(LID INTEGER PRIMARY KEY, HID INTEGER, Cls INTEGER, Qty REAL);"
        "CREATE TABLE C(IndexID INTEGER PRIMARY KEY, CodeName TEXT);"
        "INSERT INTO H VALUES(1), (2);"
        "INSERT INTO C VALUES(1, 'A'), (2, NULL), (3, '长名');"
        "INSERT INTO L VALUES(1, 1, 1, 1), (2, 1, 2, 2), (3, 1, 3, 3), (4, 2, 9, 4), (5, 2, NULL, 5), (6, 2, 3.0, 6), (7, 2, 'x', 7);")));
    wire::Packet want, got;
    QString err;
    ASSERT_TRUE(store::queryEncodedPacket(db->handle(),
                                          QStringLiteral("SELECT H.ID, IFNULL(C.CodeName, '') AS Code, L.Qty, IFNULL(C.CodeName, '') AS Again "
                                                         "FROM H JOIN L ON L.HID = H.ID LEFT JOIN C ON C.IndexID = L.Cls ORDER BY H.ID, L.LID"),
                                          {}, &want, &err))
        << err.toStdString();
    store::NestedQuery q;
    q.heads = QStringLiteral("SELECT H.ID FROM H ORDER BY H.ID");
    q.lines = QStringLiteral("SELECT L.Cls AS Code, L.Qty, L.Cls AS Again FROM L WHERE L.HID = ?1 ORDER BY L.LID");
    q.linesFromHead = {0};
    q.layout = {0, -1, -2, -3};
    const auto names = store::catalogueNames(db->handle(), "C", "IndexID", "CodeName");
    ASSERT_TRUE(names);
    q.lineNames = {{0, names}, {2, names}};
    ASSERT_TRUE(store::queryNestedPacket(db->handle(), q, &got, &err)) << err.toStdString();
    EXPECT_EQ(got.encodedRows, 7);
    ASSERT_NO_FATAL_FAILURE(expectSamePacket(got, want));
    EXPECT_FALSE(store::catalogueNames(db->handle(), "Missing", "IndexID", "CodeName")) << "a catalogue that cannot be read";
}

namespace storePacketRowsTest {

// The cells of row r: nulls, negative and signed zeros, the edges of an integer's head, texts
// that are not ASCII or empty, and a date that goes through the variant path.
QVariantList cellsOf(int r)
{
    static const QVariant texts[] = {QString(), QStringLiteral(""), QStringLiteral("S1"),
                                     QString::fromUtf8("机油滤清器 5W-30"), QString::fromUtf8("😀 a\u00e9")};
    static const double reals[] = {0.0, -0.0, -12.345, 1e300, 0.1 + 0.2};
    static const qint64 ints[] = {0, -1, 23, 24, -25, 255, 256, 65536, -4294967297LL, 9223372036854775807LL};
    QVariantList row;
    row << texts[r % 5] << (r % 7 == 3 ? QVariant() : QVariant(reals[r % 5] * (r % 3 - 1)))
        << QVariant(ints[r % 10]) << QVariant(r % 2 == 0)
        << (r % 4 == 1 ? QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))) : QVariant());
    return row;
}

void writeCells(store::PacketRows& out, const QVariantList& row)
{
    out.row();
    for (const QVariant& v : row) {
        switch (v.typeId()) {
        case QMetaType::UnknownType:
            out.null();
            break;
        case QMetaType::QString:
            out.text(v.toString());
            break;
        case QMetaType::Double:
            out.real(v.toDouble());
            break;
        case QMetaType::LongLong:
            out.integer(v.toLongLong());
            break;
        case QMetaType::Bool:
            out.boolean(v.toBool());
            break;
        default:
            out.value(v);
        }
    }
}

QByteArray bytesOf(const wire::Packet& p)
{
    QByteArray b;
    wire::CborOut w(&b);
    p.write(w);
    return b;
}

} // namespace storePacketRowsTest

TEST(PacketRows, WrittenRowsCarryTheBytesOfTheVariantPacket)
{
    namespace t = storePacketRowsTest;
    const QList<wire::Field> fields{{QStringLiteral("Name"), wire::FieldType::Text, 40},
                                    {QString::fromUtf8("期初库存数量"), wire::FieldType::Float, 0},
                                    {QStringLiteral("N"), wire::FieldType::Integer, 0},
                                    {QStringLiteral("Ok"), wire::FieldType::Boolean, 0},
                                    {QStringLiteral("Made"), wire::FieldType::DateTime, 0}};
    // Row counts on each side of a change in the length of the rows' array head.
    for (int count : {0, 1, 23, 24, 255, 256, 65535, 65536}) {
        wire::Packet variants;
        variants.fields = fields;
        for (int r = 0; r < count; ++r)
            variants.rows.append(t::cellsOf(r));
        wire::Packet written;
        written.fields = fields;
        store::PacketRows out(written.fields);
        for (const QVariantList& row : std::as_const(variants.rows))
            t::writeCells(out, row);
        out.finish(&written);
        EXPECT_TRUE(written.rows.isEmpty());
        EXPECT_EQ(written.encodedRows, count);
        ASSERT_EQ(t::bytesOf(written), t::bytesOf(variants)) << count << " rows";
    }
}

TEST(PacketRows, SharedTextsAndRunsOfNumbersCarryTheSameBytes)
{
    namespace t = storePacketRowsTest;
    // 20 numbers a row: more than one append's worth; signed zeros, infinities and NaN kept bit for bit.
    const double edge[] = {0.0, -0.0, 1.5, -1e-300, 1e308, qInf(), -qInf(), qQNaN(), 0.1 + 0.2, -7.0};
    wire::Packet variants, written;
    variants.fields = {{QStringLiteral("Goods"), wire::FieldType::Text, 20}, {QStringLiteral("Unit"), wire::FieldType::Text, 4}};
    for (int i = 0; i < 20; ++i)
        variants.fields.append({QStringLiteral("V%1").arg(i), wire::FieldType::Float, 0});
    written.fields = variants.fields;
    store::PacketRows out(written.fields);
    out.reserve(1 << 16);
    const QByteArray goods = store::PacketRows::encodeTexts({QString::fromUtf8("机油滤清器"), QString()});
    for (int r = 0; r < 300; ++r) {
        double v[20];
        QVariantList row{QString::fromUtf8("机油滤清器"), QString()};
        for (int i = 0; i < 20; ++i) {
            v[i] = edge[(r + i) % 10] * (r % 3 - 1);
            row << v[i];
        }
        variants.rows.append(row);
        out.row();
        out.cells(goods);
        out.reals(v, 20);
    }
    out.finish(&written);
    EXPECT_EQ(t::bytesOf(written), t::bytesOf(variants));
}

TEST(PacketRows, StatementColumnsCarryTheBytesOfTheirValues)
{
    namespace t = storePacketRowsTest;
    QTemporaryDir dir;
    auto db = openIn(dir);
    // Every storage class, in columns of another declared type too, and texts that are not plain UTF-8.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "CREATE TABLE C(I INTEGER, T TEXT, R REAL, B BLOB, Any);"
        "INSERT INTO C VALUES(NULL, NULL, NULL, NULL, NULL);"
        "INSERT INTO C VALUES(-9223372036854775807, '机油 5W-30', -0.0, x'00ff', 1.5);"
        "INSERT INTO C VALUES('not a number', CAST(x'61ff62' AS TEXT), 'text', 'text', x'');"
        "INSERT INTO C VALUES(24, CAST(x'efbbbf41' AS TEXT), 1e300, 7, 'a' || char(0) || 'b');")));
    store::Stmt st(db->handle(), QStringLiteral("SELECT * FROM C ORDER BY rowid"));
    wire::Packet variants, written;
    for (const char* f : {"I", "T", "R", "B", "Any"})
        variants.fields.append({QString::fromLatin1(f), wire::FieldType::Text, 0});
    written.fields = variants.fields;
    store::PacketRows out(written.fields);
    while (st.step()) {
        QVariantList row;
        out.row();
        for (int i = 0; i < 5; ++i) {
            row << st.value(i);
            out.column(st, i);
        }
        variants.rows.append(row);
    }
    ASSERT_TRUE(st.error().isEmpty());
    out.finish(&written);
    EXPECT_EQ(written.encodedRows, 4);
    EXPECT_EQ(t::bytesOf(written).toHex().toStdString(), t::bytesOf(variants).toHex().toStdString());
}

TEST(PacketRows, AHeadLargerThanItsRoomAndASecondPacketFromOneWriterStillCome)
{
    namespace t = storePacketRowsTest;
    wire::Packet written;
    written.fields = {{QStringLiteral("A"), wire::FieldType::Text, 1}};
    store::PacketRows out(written.fields);
    t::writeCells(out, {QStringLiteral("x")});
    // Sizes are settled at the end (text widths) and a name may grow past the room kept for it.
    written.fields[0].size = 70000;
    written.fields[0].name = QString(200, QChar(0x4e2d));
    out.finish(&written);
    wire::Packet variants;
    variants.fields = written.fields;
    variants.rows = {{QStringLiteral("x")}};
    EXPECT_EQ(t::bytesOf(written), t::bytesOf(variants));

    // The writer starts again empty.
    wire::Packet second;
    second.fields = written.fields;
    t::writeCells(out, {QVariant()});
    t::writeCells(out, {QStringLiteral("y")});
    out.finish(&second);
    variants.rows = {{QVariant()}, {QStringLiteral("y")}};
    EXPECT_EQ(second.encodedRows, 2);
    EXPECT_EQ(t::bytesOf(second), t::bytesOf(variants));
}

TEST(Db, TransactionRollsBackUnlessCommitted)
{
    QTemporaryDir dir;
    auto db = openIn(dir);
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE A(v)")));
    {
        store::Transaction tx(*db);
        ASSERT_TRUE(tx.active());
        db->exec(QStringLiteral("INSERT INTO A VALUES(1)"));
    }
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT count(*) FROM A")).toInt(), 0);
    {
        store::Transaction tx(*db);
        db->exec(QStringLiteral("INSERT INTO A VALUES(2)"));
        EXPECT_TRUE(tx.commit());
    }
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT count(*) FROM A")).toInt(), 1);
}

// Writers on connections of their own take turns: every transaction of every thread commits,
// none runs into a busy failure, and no update is lost to an overlap.
TEST(Db, WritersOfOneFileTakeTurnsAndAllCommit)
{
    QTemporaryDir dir;
    auto db = openIn(dir);
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE C(id INTEGER PRIMARY KEY, n INTEGER); INSERT INTO C VALUES(1, 0)")));
    constexpr int kThreads = 8;
    constexpr int kEach = 40;
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            auto own = openIn(dir);
            for (int i = 0; own && i < kEach; ++i) {
                store::Transaction tx(*own);
                const int n = store::scalar(own->handle(), QStringLiteral("SELECT n FROM C WHERE id = 1")).toInt();
                if (!tx.active() || !own->exec(QStringLiteral("UPDATE C SET n = %1 WHERE id = 1").arg(n + 1)) || !tx.commit())
                    ++failed;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT n FROM C WHERE id = 1")).toInt(), kThreads * kEach);
}

// Writes handed in together from many threads: every kept one commits once, with no update lost
// to another; a refused one and one that throws leave nothing behind and spoil nothing of the
// others in their group; what committed is there for the thread's own connection at once.
TEST(Db, WritesHandedInTogetherCommitEachOnItsOwn)
{
    QTemporaryDir dir;
    auto db = openIn(dir);
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE C(id INTEGER PRIMARY KEY, n INTEGER); INSERT INTO C VALUES(1, 0);"
                                        "CREATE TABLE R(t INTEGER, i INTEGER)")));
    constexpr int kThreads = 12;
    constexpr int kEach = 30;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            auto own = openIn(dir);
            for (int i = 0; own && i < kEach; ++i) {
                // Every third refused, every fifth throws after writing.
                const bool refuse = i % 3 == 1, fails = i % 5 == 4;
                bool threw = false;
                store::GroupWrite r = store::GroupWrite::Failed;
                try {
                    r = store::writeInGroup(*own, [&](store::Db& w) {
                        const int n = store::scalar(w.handle(), QStringLiteral("SELECT n FROM C WHERE id = 1")).toInt();
                        w.exec(QStringLiteral("UPDATE C SET n = %1 WHERE id = 1").arg(n + 1));
                        w.exec(QStringLiteral("INSERT INTO R VALUES(%1, %2)").arg(t).arg(i));
                        if (fails)
                            throw std::runtime_error("refused inside");
                        return !refuse;
                    });
                } catch (const std::runtime_error&) {
                    threw = true;
                }
                const int seen = store::scalar(own->handle(), QStringLiteral("SELECT count(*) FROM R WHERE t = ?1 AND i = ?2"), {t, i}).toInt();
                if ((!threw && r != store::GroupWrite::Committed) || threw != fails || seen != (refuse || fails ? 0 : 1))
                    ++wrong;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    int kept = 0;
    for (int i = 0; i < kEach; ++i)
        kept += i % 3 != 1 && i % 5 != 4;
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT n FROM C WHERE id = 1")).toInt(), kThreads * kept);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT count(*) FROM R")).toInt(), kThreads * kept);
    // The group's writer goes with the last other connection: the file is free again.
    db.reset();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("t.db-shm"))));
}

// A write alone goes on its own connection, whose cache holds what it read, until the file's
// writer serves groups; from then on it goes on the writer too, as a commit of another connection
// would empty the writer's cache of the pages the groups keep reading.
TEST(Db, AWriteAloneGoesOnTheWriterOnceItServesGroups)
{
    QTemporaryDir dir;
    auto db = openIn(dir);
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE R(v INTEGER)")));
    const auto ranOn = [](store::Db& own) {
        store::Db* used = nullptr;
        EXPECT_EQ(store::writeInGroup(own, [&](store::Db& w) {
                      used = &w;
                      return w.exec(QStringLiteral("INSERT INTO R VALUES(1)"));
                  }),
                  store::GroupWrite::Committed);
        return used;
    };
    EXPECT_EQ(ranOn(*db), db.get());
    // Writes handed in at once until some of them share a group.
    std::atomic<bool> grouped{false};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!grouped && std::chrono::steady_clock::now() < deadline) {
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&] {
                auto own = openIn(dir);
                for (int i = 0; own && i < 20; ++i)
                    if (ranOn(*own) != own.get())
                        grouped = true;
            });
        for (std::thread& t : threads)
            t.join();
    }
    ASSERT_TRUE(grouped);
    store::Db* const alone = ranOn(*db);
    EXPECT_NE(alone, db.get());
    EXPECT_EQ(ranOn(*db), alone);
    // One handed in from inside a group of the same file fails at once instead of waiting for
    // its own leader; the outer write is kept.
    store::GroupWrite inner = store::GroupWrite::Committed;
    EXPECT_EQ(store::writeInGroup(*db, [&](store::Db& w) {
                  inner = store::writeInGroup(*db, [](store::Db&) { return true; });
                  return w.exec(QStringLiteral("INSERT INTO R VALUES(2)"));
              }),
              store::GroupWrite::Committed);
    EXPECT_EQ(inner, store::GroupWrite::Failed);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT count(*) FROM R WHERE v = 2")).toInt(), 1);
}

// A commit reaches the file itself, not only its log, with no later write or close to carry it:
// the process's checkpoint thread copies the log back within about a second.
TEST(Db, ACommitReachesTheFileWithoutAnotherWrite)
{
    QTemporaryDir dir;
    auto db = openIn(dir);
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE A(v); INSERT INTO A VALUES(7)")));
    // The file as it lies on its own, without its log.
    const QByteArray uri = QUrl::fromLocalFile(dir.filePath(QStringLiteral("t.db"))).toEncoded() + "?immutable=1";
    const auto inFile = [&uri] {
        sqlite3* h = nullptr;
        QVariant v;
        if (sqlite3_open_v2(uri.constData(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK)
            v = store::scalar(h, QStringLiteral("SELECT v FROM A"));
        sqlite3_close_v2(h);
        return v.toInt();
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (inFile() != 7 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(inFile(), 7);
}

// The log's writes are gathered per connection (LogVfs.cpp). Plain connections, synchronous as the
// server's and with no checkpoints of their own, keep every frame in the log, where the copies
// below look for them.
namespace logvfs {

sqlite3* openPlain(const QString& path)
{
    sqlite3* h = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(h, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr), SQLITE_OK);
    return h;
}

bool run(sqlite3* h, const char* sql)
{
    const bool ok = sqlite3_exec(h, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    EXPECT_TRUE(ok) << sql << ": " << sqlite3_errmsg(h);
    return ok;
}

// Rows k = from + 1 ... from + n with values of the given expression, in one statement.
bool insertRows(sqlite3* h, int from, int n, const char* value)
{
    const QByteArray sql = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                          "INSERT INTO A SELECT %2 + i, %3 FROM n")
                               .arg(n).arg(from).arg(QLatin1String(value)).toUtf8();
    return run(h, sql.constData());
}

// A folder whose process opens files through the gathering layer, and the file t.db in it.
struct Folder {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("t.db"));
    Folder() { openIn(dir, QStringLiteral("first.db")); }
};

// What a process that died now would leave: the file and its log as they lie on disk.
QString copyAsLeft(const QTemporaryDir& dir, const QString& name)
{
    const QString copy = dir.filePath(QStringLiteral("left-") + name);
    for (const char* suffix : {"", "-wal"})
        EXPECT_TRUE(QFile::copy(dir.filePath(name + QLatin1String(suffix)), copy + QLatin1String(suffix)));
    return copy;
}

} // namespace logvfs

// Each commit is in the log file when it returns, large or small, with no close, checkpoint or
// later write to carry it there.
TEST(Db, EveryCommitIsInTheLogFileWhenItReturns)
{
    logvfs::Folder f;
    sqlite3* h = logvfs::openPlain(f.path);
    ASSERT_TRUE(logvfs::run(h, "CREATE TABLE A(k INTEGER PRIMARY KEY, v BLOB)"));
    // Some 2 MB, more than one gathering's worth, then one row.
    ASSERT_TRUE(logvfs::insertRows(h, 0, 500, "randomblob(4000)"));
    ASSERT_TRUE(logvfs::run(h, "INSERT INTO A VALUES(1000, x'07')"));
    const QString copy = logvfs::copyAsLeft(f.dir, QStringLiteral("t.db"));
    sqlite3_close_v2(h);
    sqlite3* left = nullptr;
    ASSERT_EQ(sqlite3_open_v2(copy.toUtf8().constData(), &left, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(store::scalar(left, QStringLiteral("SELECT count(*) FROM A")).toInt(), 501);
    EXPECT_EQ(store::scalar(left, QStringLiteral("SELECT hex(v) FROM A WHERE k = 1000")).toString(), QStringLiteral("07"));
    EXPECT_EQ(store::scalar(left, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    sqlite3_close_v2(left);
}

// A commit whose frames the disk does not take fails, and nobody sees it; the file goes on.
TEST(Db, ACommitTheLogCannotTakeFailsAndLeavesTheFileAsItWas)
{
    logvfs::Folder f;
    const QString& path = f.path;
    sqlite3* h = logvfs::openPlain(path);
    ASSERT_TRUE(logvfs::run(h, "CREATE TABLE A(k INTEGER PRIMARY KEY, v BLOB); INSERT INTO A VALUES(1, x'01')"));
    // A full disk, for files past this size: the log's next 64 KB go in, the rest does not.
    rlimit was{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    const auto oldSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit full = was;
    full.rlim_cur = rlim_t(QFileInfo(path + QStringLiteral("-wal")).size() + 64 * 1024);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    const int rc = sqlite3_exec(h, "INSERT INTO A SELECT k + 1, randomblob(250000) FROM A", nullptr, nullptr, nullptr);
    setrlimit(RLIMIT_FSIZE, &was);
    signal(SIGXFSZ, oldSignal);
    EXPECT_NE(rc, SQLITE_OK);
    sqlite3* reader = logvfs::openPlain(path);
    EXPECT_EQ(store::scalar(reader, QStringLiteral("SELECT count(*) FROM A")).toInt(), 1);
    EXPECT_TRUE(logvfs::run(h, "INSERT INTO A VALUES(100, x'64')"));
    EXPECT_EQ(store::scalar(reader, QStringLiteral("SELECT group_concat(k) FROM A")).toString(), QStringLiteral("1,100"));
    EXPECT_EQ(store::scalar(reader, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    sqlite3_close_v2(reader);
    sqlite3_close_v2(h);
}

// A transaction too large for its cache writes frames into the log before it ends. Rolled back,
// they must not reach the file later, over the frames another connection has written there since.
TEST(Db, FramesOfARolledBackTransactionNeverOverwriteLaterCommits)
{
    logvfs::Folder f;
    const QString& path = f.path;
    sqlite3* spilling = logvfs::openPlain(path);
    sqlite3* other = logvfs::openPlain(path);
    // An empty log to start from: the rollback then reads nothing back from it.
    ASSERT_TRUE(logvfs::run(spilling, "PRAGMA cache_size=10; CREATE TABLE A(k INTEGER PRIMARY KEY, v BLOB); "
                                      "PRAGMA wal_checkpoint(TRUNCATE)"));
    ASSERT_TRUE(logvfs::run(spilling, "BEGIN"));
    ASSERT_TRUE(logvfs::insertRows(spilling, 0, 300, "randomblob(4000)"));
    ASSERT_GT(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
    ASSERT_TRUE(logvfs::run(spilling, "ROLLBACK"));
    // Past the whole stretch the rolled back frames took.
    ASSERT_TRUE(logvfs::insertRows(other, 5000, 400, "randomblob(4000)"));
    ASSERT_TRUE(logvfs::run(spilling, "INSERT INTO A VALUES(9000, x'09')"));
    sqlite3_close_v2(spilling);
    const QString copy = logvfs::copyAsLeft(f.dir, QStringLiteral("t.db"));
    sqlite3_close_v2(other);
    for (const QString& file : {path, copy}) {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_EQ(store::scalar(h, QStringLiteral("SELECT count(*) FROM A")).toInt(), 401) << file.toStdString();
        EXPECT_EQ(store::scalar(h, QStringLiteral("SELECT count(*) FROM A WHERE k <= 300")).toInt(), 0);
        EXPECT_EQ(store::scalar(h, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        sqlite3_close_v2(h);
    }
}

// Closing the last connection waits for a checkpoint of the file under way: the folder can go at
// once, and nothing comes back into it.
TEST(Db, TheFolderOfAClosedFileGoesAtOnce)
{
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        QTemporaryDir dir;
        {
            auto db = openIn(dir);
            // A log past the checkpoint mark wakes the thread at once.
            ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE B(v); INSERT INTO B VALUES(randomblob(5000000))")));
        }
        EXPECT_TRUE(dir.remove());
        EXPECT_FALSE(QDir(dir.path()).exists());
    }
}

TEST(Password, HashesAreSaltedAndOnlyTheRightPasswordMatches)
{
    const QString a = store::hashPassword(QStringLiteral("secret"));
    const QString b = store::hashPassword(QStringLiteral("secret"));
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.contains(QStringLiteral("secret")));
    EXPECT_TRUE(store::verifyPassword(QStringLiteral("secret"), a));
    EXPECT_TRUE(store::verifyPassword(QStringLiteral("secret"), b));
    const QString empty = store::hashPassword(QString());
    EXPECT_TRUE(store::verifyPassword(QString(), empty));
    const struct {
        QString password;
        QString stored;
    } refused[] = {
        {QStringLiteral("Secret"), a},
        {QStringLiteral("secret "), a},
        {QString(), a},
        {QStringLiteral("x"), empty},
        {QStringLiteral("secret"), QStringLiteral("secret")}, // a clear-text column never matches
        {QStringLiteral("secret"), QString()},
        {QStringLiteral("secret"), a.left(a.size() - 2)},
        {QStringLiteral("secret"), QString(a).replace(QStringLiteral("pbkdf2-sha256$"), QStringLiteral("md5$"))},
        {QStringLiteral("secret"), QStringLiteral("pbkdf2-sha256$0$00$00")},
    };
    for (const auto& r : refused)
        EXPECT_FALSE(store::verifyPassword(r.password, r.stored)) << r.stored.toStdString();
}

TEST(Password, NewHashesTakeTheConfiguredWorkFactorAndStoredOnesKeepTheirs)
{
    const QString a = store::hashPassword(QStringLiteral("secret"));
    EXPECT_EQ(a.section(QLatin1Char('$'), 1, 1), qEnvironmentVariable("YCB_PASSWORD_ITERATIONS", QStringLiteral("100000")));
    // Made with the default work factor elsewhere: still matches whatever new hashes use.
    const QString stored = QStringLiteral("pbkdf2-sha256$100000$00112233445566778899aabbccddeeff$f92d0c0b7758f48a976587412c2bf21b7f1dae21875133fda2983fa4cbf1ea9d");
    EXPECT_TRUE(store::verifyPassword(QStringLiteral("secret"), stored));
    EXPECT_FALSE(store::verifyPassword(QStringLiteral("secreT"), stored));
}

TEST(Store, AccountSetNamesWithPathCharactersAreRefused)
{
    const QString ok[] = {QStringLiteral("demo"), QStringLiteral("QX_2026"), QStringLiteral("汽配账套"),
                          QStringLiteral("a-b.c"), QString(64, QLatin1Char('n'))};
    for (const QString& n : ok)
        EXPECT_TRUE(store::Store::isValidName(n)) << n.toStdString();
    const QString bad[] = {QString(),
                           QStringLiteral("../demo"),
                           QStringLiteral(".."),
                           QStringLiteral("a/b"),
                           QStringLiteral("/etc/passwd"),
                           QStringLiteral("a\\b"),
                           QStringLiteral("a..b"),
                           QString::fromUtf8("a\0b", 3),
                           QStringLiteral("a\nb"),
                           QStringLiteral("c:x"),
                           QStringLiteral(".hidden"),
                           QStringLiteral(" padded"),
                           QStringLiteral("master"),
                           QStringLiteral("Master"),
                           QString(65, QLatin1Char('n'))};
    for (const QString& n : bad)
        EXPECT_FALSE(store::Store::isValidName(n)) << n.toStdString();

    QTemporaryDir dir;
    store::Store s(dir.filePath(QStringLiteral("data")), testHooks());
    QString err;
    ASSERT_TRUE(s.init(&err)) << err.toStdString();
    for (const QString& n : bad) {
        EXPECT_FALSE(s.create(n, n, &err)) << n.toStdString();
        EXPECT_FALSE(s.open(n, &err)) << n.toStdString();
        EXPECT_FALSE(s.exists(n));
    }
    // Nothing was written beside the data folder or over the catalogue.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{QStringLiteral("data")});
    EXPECT_TRUE(s.list().isEmpty());
}

TEST(Store, CreatesListsAndReopensAccountSetsAcrossRestarts)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("nested/data"));
    QString err;
    {
        store::Store s(data, testHooks());
        ASSERT_TRUE(s.init(&err)) << err.toStdString();
        EXPECT_TRUE(QFile::exists(data + QStringLiteral("/master.db")));
        ASSERT_TRUE(s.create(QStringLiteral("one"), QStringLiteral("第一"), &err)) << err.toStdString();
        ASSERT_TRUE(s.create(QStringLiteral("two"), QString(), &err));
        EXPECT_FALSE(s.create(QStringLiteral("one"), QString(), &err));
        EXPECT_EQ(s.list(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
        auto db = s.open(QStringLiteral("one"), &err);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Seed VALUES('second')")));
        EXPECT_FALSE(s.open(QStringLiteral("three"), &err));
    }
    store::Store again(data, testHooks());
    ASSERT_TRUE(again.init(&err));
    EXPECT_EQ(again.list(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_TRUE(again.exists(QStringLiteral("two")));
    auto db = again.open(QStringLiteral("one"), &err);
    ASSERT_TRUE(db);
    EXPECT_EQ(store::scalar(db->handle(), QStringLiteral("SELECT count(*) FROM Seed")).toInt(), 2);
}

TEST(Store, FailedCreationLeavesNoFileAndCanBeRetried)
{
    QTemporaryDir dir;
    bool failNext = true;
    store::StoreHooks h = testHooks();
    auto init = h.initAccountSet;
    h.initAccountSet = [&](Db& db, QString* e) {
        if (failNext) {
            *e = QStringLiteral("disk full");
            return false;
        }
        return init(db, e);
    };
    store::Store s(dir.path(), h);
    QString err;
    ASSERT_TRUE(s.init(&err));
    EXPECT_FALSE(s.create(QStringLiteral("demo"), QString(), &err));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("demo.db"))));
    EXPECT_FALSE(s.exists(QStringLiteral("demo")));
    failNext = false;
    EXPECT_TRUE(s.create(QStringLiteral("demo"), QString(), &err)) << err.toStdString();
}

TEST(Store, UpgradesAnAccountSetOnceWhenFirstOpened)
{
    QTemporaryDir dir;
    int upgrades = 0;
    store::StoreHooks h = testHooks();
    QString err;
    {
        store::Store s(dir.path(), h);
        ASSERT_TRUE(s.init(&err));
        ASSERT_TRUE(s.create(QStringLiteral("demo"), QString(), &err));
    }
    h.upgradeAccountSet = [&](Db&, QString*) {
        ++upgrades;
        return true;
    };
    store::Store s(dir.path(), h);
    ASSERT_TRUE(s.init(&err));
    EXPECT_TRUE(s.open(QStringLiteral("demo"), &err));
    EXPECT_TRUE(s.open(QStringLiteral("demo"), &err));
    EXPECT_EQ(upgrades, 1);
}
