// The repair edition's card editor against the in-process server: the card's car and introducer
// are shown, picked and stored with the card, the car names its card, and the type prints with
// the first row of each of its schemes.
#include "members/manage/uEditBasicVIPCard_QX.h"
#include "members/manage/uQueryVIPBaseInfo.h"

#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintMenu.h"
#include "controls/print/PrintTypes.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/BillLookups.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/RepairPicker_QX.h"
#include "server/schema/Schema.h"
#include "ManageFixture.h"

#include <QtCore/QDate>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace cardeditorqxtest {

using ycb::members::TfrmEditBasicVIPCard_QX;

QString qxText(const char* text) { return QString::fromUtf8(text); }

// Each test starts from the same rows: card 1 (Q001) of type 2 with CarID 7, cars 7 and 8 of one
// owner, an introducer and a clerk. The link is seeded on the card's side only, so a card number
// found on a car was put there by saving the editor.
class CardEditorQx : public managetest::ManageTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside startManage would only return from that function. The wrapper
        // ends SetUp as well, before db is used.
        ASSERT_NO_FATAL_FAILURE(startManage(QStringLiteral("cardeditorqx"), qxText("修车卡")));
        schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), QStringLiteral("00000"), {{"LongName", "车主甲"}}, &owner);
        schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), QStringLiteral("00000"), {{"LongName", "介绍人乙"}}, &introducer);
        QString clerk;
        // The key in clerk is not used again. The row exists so that the handler picker has a 张三
        // to find by text.
        schema::insertTreeRow(*db, QStringLiteral("AAAAADG"), QStringLiteral("00000"), {{"LongName", "张三"}}, &clerk);
        // Cars 7 and 8 of the owner.
        QString car;
        schema::insertTreeRow(*db, QStringLiteral("AAAABZI"), QStringLiteral("00000"),
                              {{"LongName", "粤A12345"}, {"VINNumber", "VIN0007"}, {"ClientID", owner}, {"cLongName", "车主甲"},
                               {"LinkMan", "李四"}, {"LinkManTelephone", "13700"}, {"LinkManCertNo", "ID77"}},
                              &car);
        // The card refers to its car by IndexID, so the number is fixed to match the CarID '7'
        // seeded below. This must run before the next insert overwrites car with the second row's
        // key.
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAABZI SET IndexID = 7 WHERE SelfID = '%1'").arg(car)));
        schema::insertTreeRow(*db, QStringLiteral("AAAABZI"), QStringLiteral("00000"),
                              {{"LongName", "粤B99999"}, {"VINNumber", "VIN0008"}, {"ClientID", owner}}, &car);
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAABZI SET IndexID = 8 WHERE SelfID = '%1'").arg(car)));
        const QString year = QString::number(QDate::currentDate().year());
        // The card row needs the owner's key from the insert above. Both placeholders are filled
        // in one call, and %2 occurs twice, as in 2024 and 2024-01-01. The upsert lets the
        // parameters replace rows already present under the same SubName.
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, IsSaveCard) VALUES(2, '普卡', 100, 0);"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID, HolderTel, CarID) VALUES(1, 2, 'Q001', 0, '%1', '139', '7');"
            "INSERT INTO AAAAAFH(SubName, SubValue) VALUES('INIOVER', '1'), ('FiscalYear', '%2'), ('StartDate', '%2-01-01'), "
            "('MemberCardUseIC', '2'), ('MemberCardCompanyID', 'YCB') ON CONFLICT(SubName) DO UPDATE SET SubValue = excluded.SubValue;")
                                 .arg(owner, year)))
            << db->lastError().toStdString();
        // Loaded only after the AAAAAFH rows are stored, so that the values above are the ones in
        // force.
        ASSERT_TRUE(LoadSysParams());
        ycb::LoadSystemAccountIDs();
    }

    // Opens the editor in `mode`; `fill` works in it, `car` names the car row the car picker
    // takes (empty cancels it), the partner picker takes the row of `partner`, the handler
    // picker 张三. OK is pressed.
    QStringList run(QChar mode, const QString& cardNo, const std::function<void(TfrmEditBasicVIPCard_QX&)>& fill,
                    const QString& car = QString(), const QString& partner = QString(), bool* saved = nullptr)
    {
        QStringList shown;
        // The hook is entered again for pickers opened while the editor's own call is still
        // running, so the dialog's type decides what is done. The car picker is tested first, so
        // it can never be answered with the partner's text.
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* q = qobject_cast<TfrmSelectBasic_QX*>(&d)) {
                // An empty name and a missing row both end in reject, so the picker closes either
                // way. Only the missing row also fails the test.
                if (!chooseRow(q->MainGrid, car))
                    d.reject();
                return;
            }
            if (auto* s = qobject_cast<TfrmSelectBasic*>(&d)) {
                if (!chooseRow(s->MainGrid, s->Kind == QLatin1Char('E') ? qxText("张三") : partner))
                    d.reject();
                return;
            }
            // An unexpected dialog fails here with its class name. The assertion leaves only the
            // lambda, not run() or the test.
            auto* w = dynamic_cast<TfrmEditBasicVIPCard_QX*>(&d);
            ASSERT_TRUE(w) << d.metaObject()->className();
            ScopedMessageAnswers answers({QStringLiteral("myok")});
            if (fill)
                fill(*w);
            // Done after fill in every mode, so each test saves with a handler chosen without
            // having to pick one itself.
            w->PickPerson();
            w->btnOK->click();
            // Read while answers is still alive. The picker calls have returned earlier, so they
            // never overwrite the editor's messages.
            shown = answers.texts();
        });
        const bool r = ycb::members::ShowMemberCardEditor(cardNo, 1, mode, nullptr);
        if (saved)
            *saved = r;
        return shown;
    }
    // Selects the first row holding a cell equal to text, in any column, and confirms it with
    // Return. The whole cell must match: 粤A does not find 粤A12345.
    static bool chooseRow(TStringExGrid* grid, const QString& text)
    {
        if (text.isEmpty())
            return false;
        // Row 0 holds the headings, so the search starts at 1.
        for (int r = 1; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->ColCount(); ++c)
                if (grid->GetGridCell(c, r) == text) {
                    grid->SetRow(r);
                    QTest::keyClick(grid, Qt::Key_Return);
                    return true;
                }
        // Non-fatal on purpose of the return value: the caller still gets false and can close the
        // dialog.
        ADD_FAILURE() << "no row " << text.toStdString();
        return false;
    }
    // Gives CarID and IntroducerID as "7|key". In SQL a NULL operand makes the whole concatenation
    // NULL, hence IFNULL. A card without introducer reads "7|", and a stored zero car reads "0|"
    // where NULL would read "|".
    QString cardLink(int cardId)
    {
        return scalar(QStringLiteral("SELECT IFNULL(CarID, '') || '|' || IFNULL(IntroducerID, '') FROM AAAAACW WHERE CardID = %1").arg(cardId))
            .toString();
    }
    // Gives pairs such as "7:1,8:0", car before card. There is no IFNULL here: a NULL VipCardID
    // would drop its pair from the list, so "8:0" proves a stored zero.
    QString carCards()
    {
        return scalar(QStringLiteral("SELECT GROUP_CONCAT(IndexID || ':' || VipCardID) FROM AAAABZI WHERE IndexID IN (7, 8)")).toString();
    }

    // Row keys filled by SetUp, compared later with the ClientID and IntroducerID that the editor
    // stores.
    QString owner, introducer;
};

TEST_F(CardEditorQx, ModifyShowsTheLinkedCarAndWritesItBack)
{
    bool saved = false;
    const QStringList shown = run(QLatin1Char('M'), QStringLiteral("Q001"), [](TfrmEditBasicVIPCard_QX& w) {
        EXPECT_EQ(w.edtCarNumber->text(), QStringLiteral("粤A12345"));
        EXPECT_EQ(w.edtVINNumber->text(), QStringLiteral("VIN0007"));
        EXPECT_FALSE(w.edtVINNumber->isEnabled());
        EXPECT_FALSE(w.edtUserPassword->isEnabled());
        EXPECT_TRUE(w.btnPartner->isEnabled());
        EXPECT_FALSE(w.findChildren<QLabel*>().isEmpty());
        QStringList labels;
        for (QLabel* l : w.findChildren<QLabel*>())
            labels << l->text();
        EXPECT_TRUE(labels.contains(qxText("持有人")) && labels.contains(qxText("所有人")) && labels.contains(qxText("持有人电话")));
    }, QString(), QString(), &saved);
    EXPECT_TRUE(saved) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cardLink(1), QStringLiteral("7|"));
    // Car 7 did not name card 1 in the seeded data; saving the unchanged card wrote it. Car 8 has
    // the same owner and must stay untouched.
    EXPECT_EQ(carCards(), QStringLiteral("7:1,8:0"));
}

TEST_F(CardEditorQx, IssueTakesTheCarsOwnerAndContactAndLinksBothWays)
{
    bool saved = false;
    const QStringList shown = run(QLatin1Char('A'), QString(), [](TfrmEditBasicVIPCard_QX& w) {
        w.edtCardNO->setText(QStringLiteral("Q100"));
        w.cbxCardType->setCurrentIndex(0);
        w.edtCarNumber->setText(QStringLiteral("粤A"));
        QTest::keyClick(w.edtCarNumber, Qt::Key_Return); // Enter in the plate box runs the car picker
        // The holder comes from the car's LinkMan fields, not from its owner. The owner's name,
        // 车主甲, lands in edtAddress.
        EXPECT_EQ(w.edtHolderName->text(), qxText("李四"));
        EXPECT_EQ(w.VIPTel_Edit->text(), QStringLiteral("13700"));
        EXPECT_EQ(w.edtHolderID->text(), QStringLiteral("ID77"));
        EXPECT_EQ(w.edtAddress->text(), qxText("车主甲"));
        EXPECT_EQ(w.edtVINNumber->text(), QStringLiteral("VIN0007"));
        w.btnIntroducer->click();
        EXPECT_EQ(w.edtIntroducer->text(), qxText("介绍人乙"));
    }, QStringLiteral("粤A12345"), qxText("介绍人乙"), &saved);
    EXPECT_EQ(shown, QStringList{qxText("恭喜你，发卡成功！")});
    ASSERT_TRUE(saved);
    // The new card's number is assigned on saving, so it is looked up by CardNo before the links
    // are checked.
    const int id = scalar(QStringLiteral("SELECT CardID FROM AAAAACW WHERE CardNo = 'Q100'")).toInt();
    EXPECT_EQ(cardLink(id), QStringLiteral("7|") + introducer);
    // Car 7 now names the new card, although card 1 still has CarID 7. A car names one card, while
    // several cards may point to the same car.
    EXPECT_EQ(carCards(), QStringLiteral("7:%1,8:0").arg(id));
    // No partner was picked in this run, so the ClientID stored here came with the chosen car.
    EXPECT_EQ(scalar(QStringLiteral("SELECT HolderName || '|' || ClientID FROM AAAAACW WHERE CardID = %1").arg(id)).toString(),
              qxText("李四|") + owner);

    // The card list shows the plate of the card's car.
    ycb::members::TfrmQueryVIPBaseInfo* list = ycb::members::ShowMemberCardList(321, QLatin1Char('C'));
    ASSERT_TRUE(list);
    // Stays -1 if no heading matches, which the assertion below turns into a failure before the
    // column is used.
    int plateColumn = -1;
    for (int c = 0; c < list->MainGrid->ColCount(); ++c)
        if (list->MainGrid->GetGridCell(c, 0) == qxText("车牌号"))
            plateColumn = c;
    ASSERT_GE(plateColumn, 0);
    QStringList plates;
    // Stops at the first row with an empty column 1, so blank rows at the end of the grid add no
    // plates.
    for (int r = 1; r < list->MainGrid->RowCount() && !list->MainGrid->GetGridCell(1, r).isEmpty(); ++r)
        plates << list->MainGrid->GetGridCell(plateColumn, r);
    // Two cards, one plate: Q001 and Q100 both carry CarID 7.
    EXPECT_EQ(plates, (QStringList{QStringLiteral("粤A12345"), QStringLiteral("粤A12345")}));
}

TEST_F(CardEditorQx, CancelledPickerEmptiesTheBoxesButKeepsTheLinkAndNoCarStaysZero)
{
    // With no car name given, the hook rejects the car picker.
    run(QLatin1Char('M'), QStringLiteral("Q001"), [](TfrmEditBasicVIPCard_QX& w) {
        w.edtCarNumber->setText(qxText("粤")); // two cars: the picker shows, and is cancelled
        w.btnCar->click();
        EXPECT_TRUE(w.edtCarNumber->text().isEmpty());
        EXPECT_TRUE(w.edtVINNumber->text().isEmpty());
    });
    // The emptied boxes do not reach the row: OK was pressed after them and CarID is still 7.
    EXPECT_EQ(cardLink(1), QStringLiteral("7|"));

    bool saved = false;
    run(QLatin1Char('A'), QString(), [](TfrmEditBasicVIPCard_QX& w) {
        w.edtCardNO->setText(QStringLiteral("Q200"));
        w.cbxCardType->setCurrentIndex(0);
        w.edtHolderName->setText(qxText("王五"));
        w.btnPartner->click();
    }, QString(), qxText("车主甲"), &saved);
    ASSERT_TRUE(saved);
    const int id = scalar(QStringLiteral("SELECT CardID FROM AAAAACW WHERE CardNo = 'Q200'")).toInt();
    // Without a car the card stores 0 rather than NULL, and picking a partner who owns cars does
    // not link one of them.
    EXPECT_EQ(cardLink(id), QStringLiteral("0|"));
    EXPECT_EQ(carCards(), QStringLiteral("7:1,8:0")); // only the modified card's car names a card
}

TEST_F(CardEditorQx, TypePrintsWithTheFirstRowOfEachScheme)
{
    // Type 2 gets two package rows, 31 and 32, but one row in each of the other two schemes. The
    // package set is still expected to hold a single record, the one for 31.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO AAAACAI(IndexID, LongName) VALUES(31, '换机油'), (32, '洗车');"
        "INSERT INTO AAAABZS(MemberTypeID, RepairID, FreeType, Quantity) VALUES(2, 31, 2, 3), (2, 32, 0, 5);"
        "INSERT INTO AAAACAT(MemberTypeID, WorkTypeName, Discount) VALUES(2, '机修', 85);"
        "INSERT INTO AAAABZU(MemberTypeID, RepairID, Discount) VALUES(2, 32, 90);")));
    // Flattens record 0 to name=value pairs, so one comparison covers field names, their order and
    // the values.
    const auto row = [](const TPrintTable& t) {
        QStringList values;
        for (int f = 0; f < t.FieldCount(); ++f)
            values << t.Field(f).Name + QLatin1Char('=') + t.Value(0, f).toString();
        return values.join(QLatin1Char(','));
    };
    // The letter selects the scheme: G reads the packages, W the work type discounts, M the item
    // discounts.
    auto packages = ycb::members::BuildSchemePrintSet(QLatin1Char('G'), 2);
    ASSERT_EQ(packages->RecordCount(), 1);
    EXPECT_EQ(row(*packages), qxText("项目=换机油,免费次数=3,免费类别=每月次"));
    auto work = ycb::members::BuildSchemePrintSet(QLatin1Char('W'), 2);
    EXPECT_EQ(row(*work), qxText("工种=机修,折扣=85"));
    auto items = ycb::members::BuildSchemePrintSet(QLatin1Char('M'), 2);
    EXPECT_EQ(row(*items), qxText("项目=洗车,折扣=90"));
    // A type without rows yields an empty set, not a null pointer, since the result is
    // dereferenced directly.
    EXPECT_EQ(ycb::members::BuildSchemePrintSet(QLatin1Char('M'), 99)->RecordCount(), 0);

    run(QLatin1Char('M'), QStringLiteral("Q001"), [](TfrmEditBasicVIPCard_QX& w) {
        // Starts false, so a true value can only come from the handler, which is called directly
        // without opening the menu.
        bool canPrint = false;
        w.PrintPopupMenuBeforePrint(canPrint);
        EXPECT_TRUE(canPrint);
        QStringList names;
        for (const TPrintDataSet& s : w.PrintPopupMenu->PrintDataSets)
            names << s.Name;
        // The order counts too: the card type comes first, then its three schemes.
        EXPECT_EQ(names, (QStringList{qxText("会员卡类型"), qxText("会员套餐"), qxText("工种优惠"), qxText("项目优惠")}));
    });
}

} // namespace cardeditorqxtest
