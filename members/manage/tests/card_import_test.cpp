// The card list's 导入 through the in-process server: a workbook's rows become cards with their
// names looked up, points and car; a sheet with a number already issued stores none of its
// cards and names the row; an unreadable date stops before anything is sent.
#include "members/manage/CardImport.h"

#include "controls/grid/GridExport.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/SysParams.h"
#include "ManageFixture.h"

#include <QtCore/QTemporaryDir>

using namespace ycb::members;

namespace {

class CardImportTest : public managetest::ManageTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside startManage only leaves startManage; the macro ends SetUp too,
        // before `db` is used.
        ASSERT_NO_FATAL_FAILURE(startManage(QStringLiteral("cardimport"), QStringLiteral("导入")));
        // The tests lean on these rows: 金卡 and 客户甲 are names that can be looked up, 粤B00001 must
        // become CarID 5 and 粤B00002 CarID 6, and OLD is the number already issued.
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, IsSaveCard) VALUES(1, '金卡', 1);"
            "INSERT INTO AAAAABY(SelfID, ParentID, CodeName, LongName) VALUES('00001', '00000', 'C1', '客户甲');"
            "INSERT INTO AAAABZI(IndexID, SelfID, LongName) VALUES(5, '00005', '粤B00001'), (6, '00006', '粤B00002');"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, ClientID, HandOutDate, ValidDate) VALUES(1, 1, 'OLD', '00001', '2026-01-01', '2030-01-01');")));
        // Saved before the next line replaces it, so TearDown can put it back.
        previousChooser = CardImportFileChooser();
        // Reads `book` when it is called, so a sheet written later is picked up. It holds `this`
        // and must not outlive the fixture.
        CardImportFileChooser() = [this](QWidget*) { return book; };
    }
    void TearDown() override
    {
        CardImportFileChooser() = previousChooser;
        ManageTest::TearDown();
    }
    void sheet(const QStringList& header, const QList<QStringList>& rows)
    {
        // The counter gives each sheet its own file, cards1.xlsx, cards2.xlsx and so on, so the
        // cases of one test do not overwrite each other.
        book = dir.filePath(QStringLiteral("cards%1.xlsx").arg(++books));
        ASSERT_TRUE(gridexport::WriteTextSheet(book, header, rows));
    }
    // 导入 clicked in the card list, the question answered Yes, every later box OK.
    QStringList importFromList(TfrmQueryVIPBaseInfo* list)
    {
        // Three answers cover the question and up to two boxes after it.
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok"), QStringLiteral("myok")});
        list->item(QStringLiteral("tbConversion"))->trigger();
        QStringList texts = answers.texts();
        // removeFirst() must not be called on an empty list. An empty result therefore means that
        // nothing was said after the question.
        if (!texts.isEmpty())
            texts.removeFirst(); // the question
        return texts;
    }
    // Sorted in the subquery so that the joined text can be compared whole.
    QString cards() { return scalar(QStringLiteral("SELECT GROUP_CONCAT(CardNo, ',') FROM (SELECT CardNo FROM AAAAACW ORDER BY CardNo)")).toString(); }
    static QStringList listed(TfrmQueryVIPBaseInfo* w)
    {
        QStringList out;
        // Row 0 is the header, and the grid keeps blank rows below its data, so the first empty
        // card number ends the list.
        for (int r = 1; r < w->MainGrid->RowCount() && !w->MainGrid->GetGridCell(1, r).isEmpty(); ++r)
            out << w->MainGrid->GetGridCell(1, r);
        return out;
    }

    QTemporaryDir dir;
    QString book;
    int books = 0;
    std::function<QString(QWidget*)> previousChooser;
};

// 余额 stands last so that a test can cut it off: mid(0, 8) ends at 初始积分, mid(0, 6) at 往来单位.
const QStringList kHeader{QStringLiteral("会员卡号"), QStringLiteral("发卡日期"), QStringLiteral("有效止期"), QStringLiteral("会员类型"),
                          QStringLiteral("会员姓名"), QStringLiteral("往来单位"), QStringLiteral("农历提醒"), QStringLiteral("初始积分"),
                          QStringLiteral("车牌号"), QStringLiteral("余额")};

TEST_F(CardImportTest, TheSheetsRowsBecomeCardsInTheList)
{
    // The opening is still pending: the balance column is taken.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'")));
    // The parameter was changed by SQL behind the cache, so it is loaded again before the list
    // opens.
    ASSERT_TRUE(LoadSysParams());
    TfrmQueryVIPBaseInfo* list = ShowMemberCardList(321, QLatin1Char('C'));
    ASSERT_TRUE(list);
    // 46054 is the spreadsheet day number of 2026-02-01. "是 " with its trailing blank must not
    // count as 是, empty points are accepted, and the empty last row must add no card.
    ASSERT_NO_FATAL_FAILURE(sheet(kHeader, {{"N1", "2026-02-01", "2028-02-01", "金卡", "王五", "客户甲", "是", "120", "粤B00001", "50"},
                                            {"N2", "46054", "2028-02-01", "金卡", "赵六", "客户甲", "是 ", "", "粤B00002", ""},
                                            {}}));
    // The balance notice appears even while the balance may be taken, and a successful import adds
    // no box of its own.
    EXPECT_EQ(importFromList(list), QStringList{QStringLiteral("表格列中包含余额，注意余额只能期初状态时才能导入！")});
    EXPECT_EQ(cards(), QStringLiteral("N1,N2,OLD"));
    EXPECT_EQ(listed(list), (QStringList{QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("OLD")})) << "the list is loaded again";
    // In SQL a NULL operand makes the whole || text NULL, so this also proves that all five fields
    // were filled. 120.0 and 50.0 are the text forms of real numbers.
    EXPECT_EQ(scalar(QStringLiteral("SELECT HandOutDate || '|' || IsBirthLunar || '|' || IntegralFirst || '|' || CarID || '|' || BalanceMoney "
                                    "FROM AAAAACW WHERE CardNo = 'N1'"))
                  .toString(),
              QStringLiteral("2026-02-01|1|120.0|5|50.0"))
        << scalar(QStringLiteral("SELECT HandOutDate || '|' || IsBirthLunar || '|' || IntegralFirst || '|' || CarID || '|' || BalanceMoney "
                                 "FROM AAAAACW WHERE CardNo = 'N1'")).toString().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT HandOutDate || '|' || IsBirthLunar || '|' || CarID FROM AAAAACW WHERE CardNo = 'N2'")).toString(),
              QStringLiteral("2026-02-01|0|6"))
        << "a day number reads as its date; only 是 is a reminder: "
        << scalar(QStringLiteral("SELECT HandOutDate || '|' || IsBirthLunar || '|' || CarID FROM AAAAACW WHERE CardNo = 'N2'")).toString().toStdString();
}

TEST_F(CardImportTest, ASheetWithAnIssuedNumberStoresNothing)
{
    TfrmQueryVIPBaseInfo* list = ShowMemberCardList(321, QLatin1Char('C'));
    ASSERT_TRUE(list);
    struct Case {
        const char* what;
        QList<QStringList> rows;
        // Row numbers count the header as row 1, so the second card of a sheet is 第3行. The date
        // and number messages come without the 写入数据会员信息失败 line.
        QString message;
    } cases[] = {
        {"a number already issued",
         {{"N1", "2026-02-01", "2028-02-01", "金卡", "王五", "客户甲"}, {"OLD", "2026-02-01", "2028-02-01", "金卡", "赵六", "客户甲"}},
         QStringLiteral("写入数据会员信息失败！！\n第3行：会员卡号已存在")},
        {"a number twice", {{"N1", "2026-02-01", "2028-02-01", "金卡", "", "客户甲"}, {"N1", "2026-02-01", "2028-02-01", "金卡", "", "客户甲"}},
         QStringLiteral("写入数据会员信息失败！！\n第3行：会员卡号已存在")},
        {"no such type", {{"N1", "2026-02-01", "2028-02-01", "银卡", "", "客户甲"}}, QStringLiteral("写入数据会员信息失败！！\n第2行：会员类型不存在")},
        {"an unreadable date", {{"N1", "明天", "2028-02-01", "金卡", "", "客户甲"}},
         QStringLiteral("第2行【发卡日期】“明天”不是有效的日期！")},
        {"points not a number", {{"N1", "2026-02-01", "2028-02-01", "金卡", "", "客户甲", "", "很多"}},
         QStringLiteral("第2行【初始积分】“很多”不是有效的数字！")},
        {"no rows", {}, QStringLiteral("写入数据会员信息失败！！")},
    };
    const QStringList header = kHeader.mid(0, 8);
    for (const Case& k : cases) {
        // The database is not reset between cases; each one relies on the case before having left
        // just OLD.
        ASSERT_NO_FATAL_FAILURE(sheet(header, k.rows));
        EXPECT_EQ(importFromList(list), QStringList{k.message}) << k.what;
        EXPECT_EQ(cards(), QStringLiteral("OLD")) << k.what;
    }
    // The card log must stay empty too, not just the card table.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABV")).toLongLong(), 0);
}

TEST_F(CardImportTest, AnsweringNoOrCancellingTheFileImportsNothing)
{
    TfrmQueryVIPBaseInfo* list = ShowMemberCardList(321, QLatin1Char('C'));
    ASSERT_TRUE(list);
    ASSERT_NO_FATAL_FAILURE(sheet(kHeader.mid(0, 6), {{"N1", "2026-02-01", "2028-02-01", "金卡", "王五", "客户甲"}}));
    {
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        list->item(QStringLiteral("tbConversion"))->trigger();
        // One text means that the flow ended at the question.
        EXPECT_EQ(answers.texts().size(), 1);
    }
    // An empty path stands for a cancelled file dialog. TearDown restores the chooser from before
    // SetUp.
    CardImportFileChooser() = [](QWidget*) { return QString(); };
    EXPECT_TRUE(importFromList(list).isEmpty());
    EXPECT_EQ(cards(), QStringLiteral("OLD"));
}

} // namespace
