// The UDI code rules: the rule dialog's automatic first positions, its test parse of a sample
// code, the rule saved and loaded again through the in-process server, and the list's add,
// edit and delete, where a rule that goods use stays.
#include "EntryFixture.h"

#include "bills/entry/checks/uEditUDICodeSetup.h"
#include "bills/entry/checks/uQueryUDICodeSetup.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace udirulestest {

class UdiRulesTest : public entrytest::EntryFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startEntry(QStringLiteral("TovraQX0054"), QStringLiteral("UDI"))); }

    // In the automatic mode a change of Begin or Length also rewrites the next row's Begin, so the
    // tests that use this helper switch to the manual mode first. Rows count from 0 here, while
    // the comments in the save test count from 1.
    static void row(TfrmEditUDICodeSetup& d, int r, int element, const QString& begin, const QString& length)
    {
        d.Rows[size_t(r)].Item->setCurrentIndex(element);
        d.Rows[size_t(r)].Begin->setCurrentText(begin);
        d.Rows[size_t(r)].Length->setCurrentText(length);
    }
    static QString begin(TfrmEditUDICodeSetup& d, int r) { return d.Rows[size_t(r)].Begin->currentText(); }
    static QStringList results(TfrmEditUDICodeSetup& d)
    {
        QStringList out;
        for (QLabel* l : d.TestResults)
            out << l->text();
        return out;
    }
    // The column text goes into the statement unquoted, so a caller can pass a whole SQL
    // expression, such as several columns joined with ||, and compare them in one string.
    QString rule(qint64 id, const char* columns)
    {
        return scalar(QStringLiteral("SELECT %1 FROM AAAACIL WHERE IndexID = %2").arg(QLatin1String(columns)).arg(id)).toString();
    }
};

TEST_F(UdiRulesTest, AutomaticFirstPositionsFollowThePreviousRow)
{
    TfrmEditUDICodeSetup d(0);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("UDI条码规则设置"));
    EXPECT_TRUE(d.rbAutoStart->isChecked());
    EXPECT_FALSE(d.Rows[1].Begin->isEnabled());
    EXPECT_TRUE(d.Rows[0].Begin->isEnabled());
    d.Rows[0].Begin->setCurrentText(QStringLiteral("3"));
    d.Rows[0].Length->setCurrentText(QStringLiteral("14"));
    // 3 + 14 = 17 is the first character after the element; the next row starts two further on, at
    // 19, which leaves room for a two-digit prefix.
    EXPECT_EQ(begin(d, 1), QStringLiteral("19"));
    d.Rows[1].Length->setCurrentText(QStringLiteral("6"));
    // 19 + 6 + 2 = 27, counted from the position that was itself filled in automatically.
    EXPECT_EQ(begin(d, 2), QStringLiteral("27"));
    d.Rows[3].Begin->setCurrentText(QStringLiteral("35"));
    d.Rows[3].Length->setCurrentText(QStringLiteral("8"));
    // 35 + 8 + 2 = 45: a position set by hand serves as the base just like a computed one.
    EXPECT_EQ(begin(d, 4), QStringLiteral("45"));
    EXPECT_EQ(begin(d, 3), QStringLiteral("35")) << "only the changed row's successor moves";

    d.rbManual->click();
    EXPECT_TRUE(d.Rows[1].Begin->isEnabled());
    EXPECT_FALSE(d.Rows[0].Item->isEnabled());
    // The automatic mode would now give 3 + 13 + 2 = 18 for the next row, so a 19 shows that
    // nothing was recomputed.
    d.Rows[0].Length->setCurrentText(QStringLiteral("13"));
    EXPECT_EQ(begin(d, 1), QStringLiteral("19")) << "typed positions stay in the manual mode";
}

TEST_F(UdiRulesTest, TheTestCutsTheSampleByTheRows)
{
    // Read in pieces: 01 and fourteen digits of goods code, 11 and 250101, 17 and 271231, 10 and
    // 24A001. With positions counted from 1 the values begin at 3, 19, 27 and 35, the numbers used
    // in the first case.
    const QString gs1 = QStringLiteral("010690123456789211250101172712311024A001");
    // The placeholder a result label shows while no row yields its element.
    const QString blank = QStringLiteral("__________________");
    const struct {
        const char* name;
        std::function<void(TfrmEditUDICodeSetup&)> rows;
        QString sample;
        QStringList expected; // goods code, batch, production, expiry, serial, disinfection
    } cases[] = {
        {"GS1 layout",
         [](TfrmEditUDICodeSetup& d) {
             d.rbManual->click();
             row(d, 0, 1, QStringLiteral("3"), QStringLiteral("14"));
             row(d, 1, 2, QStringLiteral("19"), QStringLiteral("6"));
             row(d, 2, 3, QStringLiteral("27"), QStringLiteral("6"));
             row(d, 3, 4, QStringLiteral("35"), QStringLiteral("6"));
         },
         gs1,
         {QStringLiteral("06901234567892"), QStringLiteral("24A001"), QStringLiteral("2025-01-01"), QStringLiteral("2027-12-31"),
          blank, blank}},
        {"a sample shorter than the element",
         [](TfrmEditUDICodeSetup& d) {
             d.rbManual->click();
             row(d, 0, 1, QStringLiteral("3"), QStringLiteral("14"));
             // Element 0 stands for no element, so the row cuts nothing. The one remaining row
             // asks for 14 characters from position 3 of a sample of 6 and gets the 4 that exist,
             // 0690.
             row(d, 1, 0, QString(), QString());
             row(d, 2, 0, QString(), QString());
         },
         QStringLiteral("010690"),
         {QStringLiteral("0690"), blank, blank, blank, blank, blank}},
        {"the later of two rows with one element",
         [](TfrmEditUDICodeSetup& d) {
             d.rbManual->click();
             row(d, 0, 5, QStringLiteral("1"), QStringLiteral("2"));
             // The first row would cut AB for this element and this one cuts CDEF; the result must
             // be that of the lower row.
             row(d, 4, 5, QStringLiteral("3"), QStringLiteral("4"));
             row(d, 1, 0, QString(), QString());
             row(d, 2, 0, QString(), QString());
             row(d, 3, 0, QString(), QString());
             row(d, 5, 6, QStringLiteral("7"), QStringLiteral("2"));
         },
         QStringLiteral("ABCDEFGHIJ"),
         {blank, blank, blank, blank, QStringLiteral("CDEF"), QStringLiteral("GH")}},
    };
    for (const auto& c : cases) {
        // A new dialog for each case, so no row settings carry over from the case before.
        TfrmEditUDICodeSetup d(0);
        c.rows(d);
        // No button is pressed: the change of text alone runs the parse, so the rows have to be
        // filled before the sample goes in.
        d.edtBarCodeTest->setText(c.sample);
        EXPECT_EQ(results(d), c.expected) << c.name;
    }
}

TEST_F(UdiRulesTest, ARuleIsSavedByElementAndLoadsBackIntoItsRows)
{
    qint64 id = 0;
    {
        TfrmEditUDICodeSetup d(0);
        // The quotes in the name check that it reaches the database and comes back unchanged.
        d.edtName->setText(QStringLiteral("GS1 '标准'"));
        d.edtMemo->setText(QStringLiteral("医疗器械"));
        d.edtCodeLength->setText(QStringLiteral("四十")); // not a number: 0
        d.rbManual->click();
        row(d, 0, 1, QStringLiteral("3"), QStringLiteral("14"));
        row(d, 1, 4, QStringLiteral("19"), QStringLiteral("6"));   // the batch in row 2
        row(d, 2, 0, QStringLiteral("27"), QStringLiteral("6"));   // no element
        row(d, 3, 2, QStringLiteral("35"), QStringLiteral("6"));   // the production date in row 4
        row(d, 4, 5, QStringLiteral("41"), QStringLiteral("8"));
        d.btnOK->click();
        ASSERT_TRUE(d.Saved);
        id = scalar(QStringLiteral("SELECT MAX(IndexID) FROM AAAACIL")).toLongLong();
    }
    EXPECT_EQ(rule(id, "Name || '/' || Memo || '/' || InputMode || '/' || CodeLength || '/' || CanEnable"),
              QStringLiteral("GS1 '标准'/医疗器械/1/0/0"));
    // Rows 1-5 keep their elements; each element keeps its own position and length.
    EXPECT_EQ(rule(id, "WareCodeI || ProduceDateI || ValidityDateI || BatchNumberI || SerialNumberI"), QStringLiteral("14025"));
    // Positions are stored by element, not by row: the production date typed in row 4 gives 35,6
    // and the batch from row 2 gives 19,6. No row has the validity date, so it stores 0,0, and the
    // 27 and 6 typed beside no element are not kept.
    EXPECT_EQ(rule(id, "WareCodeB || ',' || WareCodeE || ';' || ProduceDateB || ',' || ProduceDateE || ';' || ValidityDateB "
                       "|| ',' || ValidityDateE || ';' || BatchNumberB || ',' || BatchNumberE || ';' || SerialNumberB || ',' "
                       "|| SerialNumberE"),
              QStringLiteral("3,14;35,6;0,0;19,6;41,8"));

    TfrmEditUDICodeSetup again(id);
    EXPECT_EQ(again.edtName->text(), QStringLiteral("GS1 '标准'"));
    EXPECT_TRUE(again.rbManual->isChecked());
    const int elements[] = {1, 4, 0, 2, 5};
    const char* begins[] = {"3", "19", "", "35", "41"};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(again.Rows[size_t(r)].Item->currentIndex(), elements[r]) << r;
        // A row without an element has no stored position to compare.
        if (elements[r] != 0)
            EXPECT_EQ(begin(again, r), QLatin1String(begins[r])) << r;
    }
    again.edtMemo->setText(QStringLiteral("改"));
    again.btnOK->click();
    EXPECT_TRUE(again.Saved);
    EXPECT_EQ(rule(id, "Memo"), QStringLiteral("改"));
    // The second save updated the rule that was opened by its id and added no new one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACIL")).toInt(), 1);
}

TEST_F(UdiRulesTest, TheListAddsEditsAndDeletesOnlyRulesNoGoodsUses)
{
    // The guarded pointer turns null if the window is destroyed meanwhile, so the delete at the
    // end cannot free it twice.
    QPointer<TfrmQueryUDICodeSetup> list = ShowUDICodeRules(0, QString(), QString());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("UDI条码规则设置"));
    auto add = [&](const QString& name) {
        ScopedModalHook hook([&](QDialog& d) {
            auto* e = qobject_cast<TfrmEditUDICodeSetup*>(&d);
            ASSERT_TRUE(e) << d.metaObject()->className();
            e->edtName->setText(name);
            e->Rows[0].Begin->setCurrentText(QStringLiteral("3"));
            e->Rows[0].Length->setCurrentText(QStringLiteral("14"));
            e->btnOK->click();
        });
        list->ToolItem(QStringLiteral("tbAdd"))->trigger();
        // Events posted by the add are delivered first, then the list is read and filled again, so
        // the row lookups below see the new rule.
        QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(list->LoadData());
        list->FillGrid();
    };
    add(QStringLiteral("用中"));
    add(QStringLiteral("空闲"));
    const qint64 used = scalar(QStringLiteral("SELECT IndexID FROM AAAACIL WHERE Name = '用中'")).toLongLong();
    // The goods point to the rule through UDIBarCodeID; this link is what must stop the delete.
    insert(QStringLiteral("AAAAAFT"), {{"CodeName", "M01"}, {"LongName", "注射器"}, {"UDIBarCodeID", used}});
    auto rowOf = [&](const QString& name) {
        for (int r = 1; r < list->MainGrid->RowCount(); ++r)
            if (list->MainGrid->Cells(1, r) == name)
                return r;
        // Row 0 is the header, so a hit is at least 1 and -1 can stand for an absent rule.
        return -1;
    };
    ASSERT_GT(rowOf(QStringLiteral("用中")), 0);
    ASSERT_GT(rowOf(QStringLiteral("空闲")), 0);
    EXPECT_EQ(list->MainGrid->Cells(4, rowOf(QStringLiteral("空闲"))), QStringLiteral("3"));

    const struct {
        const char* name;
        QStringList shown;
        int rulesLeft;
    } deletes[] = {
        {"用中", {QStringLiteral("你确定要删除选中条码规则吗？"), QStringLiteral("商品[M01|注射器]使用该规则，不能删除！")}, 2},
        {"空闲", {QStringLiteral("你确定要删除选中条码规则吗？")}, 1},
    };
    for (const auto& c : deletes) {
        list->MainGrid->SetRow(rowOf(QString::fromUtf8(c.name)));
        // Two answers are ready, but the unused rule needs just the first. The confirmation comes
        // before the usage check, so a rule in use shows both texts and both rules remain.
        ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
        list->ToolItem(QStringLiteral("tbDel"))->trigger();
        EXPECT_EQ(answers.texts(), c.shown) << c.name;
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAACIL")).toInt(), c.rulesLeft) << c.name;
    }
    EXPECT_LT(rowOf(QStringLiteral("空闲")), 0) << "the list reloaded";
    delete list.data();
}

} // namespace udirulestest
