/*
 * Exercises TClientDataSet and TParams on small packets built in memory, so no server takes part.
 * Data enters through SetData, and a filter, an index and a cursor then decide which record the
 * TField objects read. A field is bound to its dataset and not to a record, which is why the tests
 * move the cursor and read the same field again. Many tests share the rows of stockPacket, and
 * their expected ids and record numbers depend on its exact order. Each test makes its own
 * dataset, so no state passes between them.
 */
#include "core/server/ClientDataSet.h"

#include <gtest/gtest.h>

namespace {

const QDateTime kBillDate(QDate(2026, 3, 5), QTime(0, 0));
// The time part lets the tests tell a full date-time from kBillDate, whose midnight is left out of
// the text form.
const QDateTime kStamp(QDate(2026, 3, 5), QTime(9, 30, 15));

// Goods rows as a stock query returns them: text, float, integer, date-time, boolean, blob.
wire::Packet stockPacket()
{
    using wire::FieldType;
    wire::Packet p;
    p.fields = {{QStringLiteral("SelfID"), FieldType::Text, 25},
                {QStringLiteral("LongName"), FieldType::Text, 60},
                {QStringLiteral("Quantity"), FieldType::Float, 0},
                {QStringLiteral("RowNo"), FieldType::Integer, 0},
                {QStringLiteral("BillDate"), FieldType::DateTime, 0},
                {QStringLiteral("IsStop"), FieldType::Boolean, 0},
                {QStringLiteral("UserImage"), FieldType::Blob, 0}};
    // The rows are chosen for their edge cases. RowNo 3 occurs twice, which shows how equal keys
    // sort, and 9 against 10 separates number order from text order. Record 3 is null except for
    // SelfID and RowNo. "Brake Pad" and "brake disc" differ in case, for the Locate options.
    // Changing a value here shifts expectations in several tests.
    p.rows = {
        {QStringLiteral("00001"), QStringLiteral("机油滤清器"), 12.5, 3, kBillDate, false, QByteArray("\x89PNG", 4)},
        {QStringLiteral("00002"), QStringLiteral("Brake Pad"), 0.0, 10, kStamp, true, QVariant()},
        {QStringLiteral("00003"), QVariant(), QVariant(), 9, QVariant(), QVariant(), QVariant()},
        {QStringLiteral("00004"), QStringLiteral("brake disc"), -2.0, 3, kBillDate, false, QVariant()},
    };
    return p;
}

// Collects the ids in view order and leaves the cursor on the last record with Eof set, so a
// caller that needs its old position must set it again.
QStringList walkIds(TClientDataSet& ds)
{
    QStringList ids;
    for (ds.First(); !ds.Eof(); ds.Next())
        ids.append(ds.FieldByName(QStringLiteral("SelfID")).AsString());
    return ids;
}

} // namespace

TEST(ClientDataSet, FieldsAreFoundByNameWithoutRegardToCase)
{
    TClientDataSet ds;
    ds.SetData(stockPacket());
    // An ASSERT, because the indexes used below only make sense if all seven fields are there.
    ASSERT_EQ(ds.FieldCount(), 7);
    // Comparing addresses shows that lookup by name and by position give the same field object,
    // not equal copies.
    EXPECT_EQ(&ds.FieldByName(QStringLiteral("longname")), &ds.Fields(1));
    EXPECT_EQ(ds.FindField(QStringLiteral("QUANTITY"))->DataType(), wire::FieldType::Float);
    EXPECT_EQ(ds.Fields(0).Size(), 25);
    // An unknown name gives a null pointer from FindField but an exception from FieldByName; a
    // position past the last one, here 7 where 0 to 6 exist, throws as well.
    EXPECT_EQ(ds.FindField(QStringLiteral("Missing")), nullptr);
    EXPECT_THROW(ds.FieldByName(QStringLiteral("Missing")), DataSetError);
    EXPECT_THROW(ds.Fields(7), DataSetError);
}

TEST(ClientDataSet, ValuesConvertAsTheFormsReadThem)
{
    TClientDataSet ds;
    ds.SetData(stockPacket());
    // One row for each record and field, with the result expected from each conversion. Nulls read
    // as an empty text, zero and false, and only IsNull tells them from real zeros such as the
    // Quantity of record 2. A date-time as a float counts days, with the time as the fraction:
    // 09:30:15 is 34215 seconds, and 34215 / 86400 is about 0.396, so record 2 reads about
    // 46086.396.
    const struct {
        int recNo;
        const char* field;
        const char16_t* asString;
        qint64 asInteger;
        double asFloat;
        bool asBoolean;
        bool isNull;
    } cases[] = {
        {1, "SelfID", u"00001", 1, 1.0, false, false},
        {1, "LongName", u"机油滤清器", 0, 0.0, false, false},
        {1, "Quantity", u"12.5", 12, 12.5, true, false},   // 12.5 rounds to the even 12
        {1, "RowNo", u"3", 3, 3.0, true, false},
        {1, "BillDate", u"2026-03-05", 0, 46086.0, false, false},
        {1, "IsStop", u"False", 0, 0.0, false, false},
        {2, "BillDate", u"2026-03-05 09:30:15", 0, 46086.0 + (9 * 3600 + 30 * 60 + 15) / 86400.0, false, false},
        {2, "IsStop", u"True", 1, 1.0, true, false},
        {2, "Quantity", u"0", 0, 0.0, false, false},
        {3, "LongName", u"", 0, 0.0, false, true},
        {3, "Quantity", u"", 0, 0.0, false, true},
        {3, "BillDate", u"", 0, 0.0, false, true},
        {4, "Quantity", u"-2", -2, -2.0, true, false},
    };
    for (const auto& c : cases) {
        ds.SetRecNo(c.recNo);
        const TField& f = ds.FieldByName(QLatin1String(c.field));
        const std::string what = std::to_string(c.recNo) + " " + c.field;
        EXPECT_EQ(f.AsString(), QString::fromUtf16(c.asString)) << what;
        // The integer column is not compared for date-times, so the zeros in those rows of the
        // table state no expectation.
        if (f.DataType() != wire::FieldType::DateTime)
            EXPECT_EQ(f.AsInteger(), c.asInteger) << what;
        // One second is about 0.0000116 of a day, so this tolerance still catches a time that is
        // wrong by a second.
        EXPECT_NEAR(f.AsFloat(), c.asFloat, 1e-9) << what;
        // Booleans read from text fields have a test of their own,
        // TextValuesConvertToNumbersDatesAndBooleans.
        if (f.DataType() != wire::FieldType::Text)
            EXPECT_EQ(f.AsBoolean(), c.asBoolean) << what;
        EXPECT_EQ(f.IsNull(), c.isNull) << what;
    }
    ds.SetRecNo(2);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("BillDate")).AsDateTime(), kStamp);
    ds.SetRecNo(1);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("UserImage")).Value().toByteArray(), QByteArray("\x89PNG", 4));
}

// Float fields read as the general text of 15 significant digits, also at the edges where
// the digits come from a shortcut: exponents, long fractions, ties of the fifteenth digit,
// negative zero and values below the normal range.
TEST(ClientDataSet, FloatTextHasFifteenSignificantDigits)
{
    // 0.1 + 0.2 is stored as slightly more than 0.3 and must read "0.3". 1e14 is still written out
    // in full, while 1e15 needs sixteen digits and turns into "1e+15". 33110032036284.25 has
    // fourteen digits before the point, so its fifteenth digit is an exact tie between 2 and 3.
    const double values[] = {0.1 + 0.2, 1.0 / 3, 2.0 / 3, 35.5, -48.25, 1e15, 1e14, 999999999999999.0,
                             1234567890123456.0, 1e-4, 1e-5, 2.5e-7, 1e100, -1e-100,
                             33110032036284.25, 1.7976931348623157e308, 4.9e-324, -1.3577664124044803e-310,
                             -0.0, 100, 12.5e20};
    wire::Packet p;
    p.fields = {{QStringLiteral("Quantity"), wire::FieldType::Float, 0}};
    for (double v : values)
        p.rows.append(QVariantList{v});
    TClientDataSet ds;
    ds.SetData(p);
    // Fetched once before the loop: the field follows the cursor, so each Next below gives it the
    // next value.
    TField& f = ds.FieldByName(QStringLiteral("Quantity"));
    for (double v : values) {
        // The expected text comes from Qt's own formatting, so the field must agree with it
        // character for character.
        EXPECT_EQ(f.AsString(), QString::number(v, 'g', 15)) << v;
        ds.Next();
    }
}

// Names are matched without regard to case; where two fields differ only in case, every
// spelling finds the same one.
TEST(ClientDataSet, FieldNamesMatchInAnyCase)
{
    wire::Packet p;
    // The first two names are equal once case is ignored. The test doesn't fix which of them wins,
    // only that the choice is the same for every spelling.
    p.fields = {{QStringLiteral("LongName"), wire::FieldType::Text, 0},
                {QStringLiteral("longname"), wire::FieldType::Text, 0},
                {QStringLiteral("Quantity"), wire::FieldType::Float, 0}};
    p.rows = {{QStringLiteral("a"), QStringLiteral("b"), 1.0}};
    TClientDataSet ds;
    ds.SetData(p);
    const TField* first = ds.FindField(QStringLiteral("LongName"));
    ASSERT_NE(first, nullptr);
    for (const char* name : {"longname", "LONGNAME", "LongName", "longName"})
        EXPECT_EQ(ds.FindField(QLatin1String(name)), first) << name;
    for (const char* name : {"Quantity", "quantity", "QUANTITY"})
        EXPECT_EQ(ds.FindField(QLatin1String(name)), &ds.FieldByName(QStringLiteral("Quantity"))) << name;
    EXPECT_EQ(ds.FindField(QStringLiteral("Qty")), nullptr);
}

TEST(ClientDataSet, TextValuesConvertToNumbersDatesAndBooleans)
{
    wire::Packet p;
    p.fields = {{QStringLiteral("V"), wire::FieldType::Text, 20}};
    for (const char* v : {" 42 ", "3.6", "abc", "2026-01-02 08:00:00", "True", "N"})
        p.rows.append({QString::fromLatin1(v)});
    TClientDataSet ds;
    ds.SetData(p);
    TField& f = ds.Fields(0);
    // The expectations stand in the order of the texts above. Blanks around " 42 " are ignored,
    // and 3.6 rounds to 4 instead of being cut to 3. Text that is no number gives 0, a date text
    // included. "True" is 0 as a number and yet true as a boolean, so the boolean is not simply
    // derived from the number.
    const struct {
        qint64 asInteger;
        double asFloat;
        bool asBoolean;
    } cases[] = {{42, 42.0, true}, {4, 3.6, true}, {0, 0.0, false},
                 {0, 0.0, false},  {0, 0.0, true}, {0, 0.0, false}};
    // A zero-based index that runs beside the cursor, so the packet and the table must keep the
    // same length and order.
    int rec = 0;
    for (ds.First(); !ds.Eof(); ds.Next(), ++rec) {
        EXPECT_EQ(f.AsInteger(), cases[rec].asInteger) << f.AsString().toStdString();
        EXPECT_DOUBLE_EQ(f.AsFloat(), cases[rec].asFloat) << f.AsString().toStdString();
        EXPECT_EQ(f.AsBoolean(), cases[rec].asBoolean) << f.AsString().toStdString();
    }
    // Record numbers start at 1, so 4 is the date text.
    ds.SetRecNo(4);
    EXPECT_EQ(f.AsDateTime(), QDateTime(QDate(2026, 1, 2), QTime(8, 0)));
}

TEST(ClientDataSet, CursorWalksForwardAndBackward)
{
    TClientDataSet ds;
    ds.SetData(stockPacket());
    // Opening puts the cursor on the first record with Bof already set, without a call to First.
    EXPECT_TRUE(ds.Bof());
    EXPECT_FALSE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(ds.RecordCount(), 4);
    EXPECT_EQ(walkIds(ds), (QStringList{"00001", "00002", "00003", "00004"}));
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 4) << "Next past the end stays on the last record";
    // Eof is a flag and not a position behind the last record: one Prior after the walk goes from
    // 4 to 3, not back to 4.
    ds.Prior();
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_FALSE(ds.Eof());
    ds.First();
    // Stepping back from the first record sets Bof and leaves the cursor where it is.
    ds.Prior();
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.RecNo(), 1);
    // Last sets Eof at once although record 4 can still be read, so a loop on !Eof started here
    // would not visit it.
    ds.Last();
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.FieldByName(QStringLiteral("SelfID")).AsString(), QLatin1String("00004"));
}

TEST(ClientDataSet, EmptyAndClosedDatasets)
{
    wire::Packet empty = stockPacket();
    empty.rows.clear();
    TClientDataSet ds;
    ds.SetData(empty);
    // Open without rows differs from closed: the fields exist and read as null or zero, both end
    // flags are set and RecNo is -1.
    EXPECT_TRUE(ds.Active());
    EXPECT_TRUE(ds.Eof());
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.RecNo(), -1);
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("SelfID")).IsNull());
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Quantity")).AsFloat(), 0.0);
    ds.Next();
    EXPECT_TRUE(ds.Eof());
    EXPECT_FALSE(ds.Locate(QStringLiteral("SelfID"), QStringLiteral("00001")));

    // Closing drops the fields as well as the rows, and moving the cursor then throws instead of
    // doing nothing.
    ds.Close();
    EXPECT_FALSE(ds.Active());
    EXPECT_EQ(ds.RecordCount(), 0);
    EXPECT_EQ(ds.FieldCount(), 0);
    EXPECT_THROW(ds.First(), DataSetError);
}

TEST(ClientDataSet, LocateFindsTheFirstMatchingRecord)
{
    TClientDataSet ds;
    ds.SetData(stockPacket());
    // Without options the whole text must match, case included; loPartialKey accepts the beginning
    // of the value. Types may differ between key and field, as the text "9" finds the integer 9.
    // Several fields are joined by semicolons and take a list of values in the same order. A null
    // value finds the null LongName of record 3.
    const struct {
        const char* fields;
        QVariant values;
        int options;
        int recNo; // 0: not found, the cursor stays
    } cases[] = {
        {"SelfID", QStringLiteral("00003"), 0, 3},
        {"longname", QStringLiteral("brake pad"), 0, 0},
        {"LongName", QStringLiteral("brake pad"), loCaseInsensitive, 2},
        {"LongName", QStringLiteral("Brake"), 0, 0},
        {"LongName", QStringLiteral("Brake"), loPartialKey, 2},
        {"LongName", QStringLiteral("brake d"), loPartialKey, 4},
        {"LongName", QStringLiteral("BRAKE"), loPartialKey | loCaseInsensitive, 2},
        {"RowNo", 10, 0, 2},
        {"RowNo", QStringLiteral("9"), 0, 3},
        {"Quantity", -2, 0, 4},
        {"RowNo;IsStop", QVariantList{3, false}, 0, 1},
        {"RowNo;SelfID", QVariantList{3, QStringLiteral("00004")}, 0, 4},
        {"LongName", QVariant(), 0, 3},
        {"SelfID", QStringLiteral("99999"), 0, 0},
    };
    for (const auto& c : cases) {
        // Starting on record 2 shows that the search covers the view from its top. RowNo 3 with
        // IsStop false fits records 1 and 4, and record 1 is the answer although it lies before
        // the cursor.
        ds.SetRecNo(2);
        const bool found = ds.Locate(QLatin1String(c.fields), c.values, c.options);
        const std::string what = std::string(c.fields) + " " + c.values.toString().toStdString();
        EXPECT_EQ(found, c.recNo != 0) << what;
        EXPECT_EQ(ds.RecNo(), c.recNo ? c.recNo : 2) << what;
    }
    // An unknown field name is an error, not a search without result.
    EXPECT_THROW(ds.Locate(QStringLiteral("Nope"), 1), DataSetError);
}

TEST(ClientDataSet, IndexFieldNamesSortsStablyByTypedValues)
{
    TClientDataSet ds;
    ds.SetData(stockPacket());
    // For "IsStop;Quantity" the null IsStop of 00003 comes first. The two false rows follow by
    // Quantity, -2 (00004) before 12.5 (00001), and the true row 00002 is last. The final case is
    // back in packet order after four sorts, so sorting must not lose that order.
    const struct {
        const char* index;
        QStringList ids;
    } cases[] = {
        {"RowNo", {"00001", "00004", "00003", "00002"}}, // 9 before 10; equal keys keep order
        {"Quantity", {"00003", "00004", "00002", "00001"}}, // null first
        {"RowNo;SelfID", {"00001", "00004", "00003", "00002"}},
        {"IsStop;Quantity", {"00003", "00004", "00001", "00002"}},
        {"", {"00001", "00002", "00003", "00004"}},
    };
    for (const auto& c : cases) {
        ds.SetIndexFieldNames(QLatin1String(c.index));
        EXPECT_EQ(walkIds(ds), c.ids) << c.index;
    }
    EXPECT_THROW(ds.SetIndexFieldNames(QStringLiteral("Missing")), DataSetError);
}

TEST(ClientDataSet, FilterAndIndexTogetherAndLocateWithinTheView)
{
    TClientDataSet ds;
    ds.SetData(stockPacket());
    ds.SetFilter(QStringLiteral("RowNo < 10"));
    EXPECT_EQ(ds.RecordCount(), 4) << "the filter waits for Filtered";
    ds.SetFiltered(true);
    ds.SetIndexFieldNames(QStringLiteral("RowNo;SelfID"));
    EXPECT_EQ(walkIds(ds), (QStringList{"00001", "00004", "00003"}));
    // 00002 has RowNo 10 and is hidden by the filter, and Locate must not find hidden rows.
    EXPECT_FALSE(ds.Locate(QStringLiteral("SelfID"), QStringLiteral("00002")));
    EXPECT_TRUE(ds.Locate(QStringLiteral("SelfID"), QStringLiteral("00003")));
    EXPECT_EQ(ds.RecNo(), 3);
    // The hidden row returns without new data, so the filter only hides rows and doesn't remove
    // them.
    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 4);
}

TEST(ClientDataSet, CloseWithoutHandlerKeepsSettingsAndRunsAfterCloseOnce)
{
    TClientDataSet ds;
    int closes = 0;
    ds.SetData(stockPacket());
    ds.SetFilter(QStringLiteral("RowNo = 3"));
    ds.SetFiltered(true);
    // Created as "UserID" and read back below as "userid", since parameter names ignore case too.
    ds.Params.CreateParam(QStringLiteral("UserID"), QStringLiteral("00001"));
    ds.AfterClose = [&](TClientDataSet&) { ++closes; };
    ds.Close();
    // The second call meets a dataset that is already closed and must not run AfterClose again.
    ds.Close();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(ds.Filter(), QLatin1String("RowNo = 3"));
    EXPECT_EQ(ds.Params.ParamByName(QStringLiteral("userid")).AsString(), QLatin1String("00001"));
    // RowNo = 3 holds for 00001 and 00004, hence two records.
    ds.SetData(stockPacket());
    EXPECT_EQ(ds.RecordCount(), 2) << "the kept filter applies to the next data";
}

TEST(ClientDataSet, ABadFilterLeavesTheDatasetClosedOnOpen)
{
    TClientDataSet ds;
    // The text is accepted while the dataset is closed, because there are no fields yet to check
    // it against. SetData finds the unknown name, throws, and must not leave the rows open
    // unfiltered.
    ds.SetFilter(QStringLiteral("Missing = 1"));
    ds.SetFiltered(true);
    EXPECT_THROW(ds.SetData(stockPacket()), DataSetError);
    EXPECT_FALSE(ds.Active());
}

TEST(ClientDataSet, ParamsPackAndUnpackByName)
{
    TParams params;
    params.CreateParam(QStringLiteral("UserID"), QStringLiteral("00001"));
    params.CreateParam(QStringLiteral("Result"), 0);
    // "result" overwrites the existing Result despite its case, and "Extra" is added as a third
    // parameter. UserID is not in the map and keeps its value.
    params.unpack({{QStringLiteral("result"), 5}, {QStringLiteral("Extra"), QStringLiteral("x")}});
    EXPECT_EQ(params.Count(), 3);
    EXPECT_EQ(params.ParamByName(QStringLiteral("Result")).AsInteger(), 5);
    EXPECT_EQ(params.pack().value(QStringLiteral("UserID")).toString(), QLatin1String("00001"));
    EXPECT_THROW(params.ParamByName(QStringLiteral("Nope")), DataSetError);
}
