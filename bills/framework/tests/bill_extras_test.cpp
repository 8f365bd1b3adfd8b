// The extras of a bill in the purchase window, as a user works them: pictures taken onto the
// picture panel and captioned, stored with the draft and shown when it opens again, handed to the
// bill posted from it, sent to the cloud storage under option 180; the custom fields of each line
// typed in their dialog (the real-name register in the pharmacy profiles), stored with the posted
// lines and shown read-only on the posted bill with its save time and operator.
#include "bills/framework/BillLineFields.h"
#include "bills/trade/tests/TradeFixture.h"
#include "forms/gridutil/Pictures.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/RecordLookups.h"
#include "core/lookup/WareUtils.h"
#include "core/util/ObjectStorage.h"
#include "core/login/Rights.h"
#include "core/util/NumberUtils.h"
#include "server/store/Password.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

namespace billextrastest {

// The object storage of the cloud pictures, recording the keys it is given.
struct ExtrasStorage : TObjectStorage {
    // The log belongs to the test and is held by pointer, so it must outlive the storage and
    // whatever factory creates it.
    explicit ExtrasStorage(QStringList* log) : puts(log) {}
    bool PutObject(const QString& key, const QByteArray& data, const QString&) override
    {
        *puts << key.section(QLatin1Char('/'), 0, 0) + QLatin1Char(' ') + QString::number(!data.isEmpty());
        return true;
    }
    bool DeleteObject(const QString&) override { return true; }
    QStringList* puts;
};

class BillExtrasWindow : public tradetest::TradeFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("extras"))); }
    void TearDown() override
    {
        // The industry code is shared state outside the fixture and the pharmacy test changes it,
        // so it is set back here before the base class tears down.
        AppInfo().IndustryCode = QStringLiteral("QX");
        tradetest::TradeFixture::TearDown();
    }

    // Reads one value straight from the test database, which lets a test check what was stored
    // without going through a bill window.
    QVariant one(const QString& sql, const QVariantList& binds = {}) { return store::scalar(db->handle(), sql, binds); }

    // A picture file of the given size in the test's folder.
    QString pictureFile(const char* name, QSize size, bool valid = true)
    {
        const QString path = files.filePath(QLatin1String(name));
        // A valid file is a plain JPEG that the tests recognise later by its pixel size. The other
        // kind has a picture's name but text inside, so it can only be refused for its content.
        if (valid) {
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            EXPECT_TRUE(image.save(path, "JPEG"));
        } else {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("not a picture");
        }
        return path;
    }

    // 载入文件图 on the active page, the file picked in the file dialog.
    static void loadPicture(TfrmBillSellBuy& f, const QString& file)
    {
        // The pointer is declared before the hook is made because the callback needs it to reach
        // the hook's predecessor. It is filled by the time the action below opens a dialog.
        std::unique_ptr<ScopedModalHook> pick;
        pick = std::make_unique<ScopedModalHook>([&file, &pick](QDialog& d) {
            auto* dialog = qobject_cast<QFileDialog*>(&d);
            if (!dialog) {
                // Dialogs other than the file dialog go on to the hook installed earlier, so a
                // message box raised during the load still reaches the caller's answers.
                if (pick->previous())
                    pick->previous()(d);
                return;
            }
            dialog->selectFile(file);
            // QFileDialog makes accept() protected, so it is invoked by name through the
            // meta-object. The direct connection runs it before this callback returns.
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        });
        f.nBillImageItem1->trigger();
    }

    // An empty page gives the invalid size QSize(), which cannot be equal to the size of a loaded
    // picture.
    static QSize shownSize(const QLabel* image) { return image->pixmap().isNull() ? QSize() : image->pixmap().size(); }

    // A purchase of one or two lines from the supplier, as typed.
    TfrmBillSellBuy* typedPurchase(int lines)
    {
        // A failed open is passed on as null, and the calling test stops at its ASSERT_TRUE before
        // touching the window.
        TfrmBillSellBuy* f = open(112);
        if (!f)
            return nullptr;
        header(*f, QStringLiteral("S01"));
        // Bill rows count from 1 and the goods codes from 0. Each line is 2 pieces at 5, an amount
        // of 10, which the later cost checks rely on.
        for (int r = 1; r <= lines; ++r)
            goodsRow(*f, r, goodsCode(r - 1), QStringLiteral("2"), QStringLiteral("5"));
        return f;
    }

    // 行自定义字段 on grid row `row`, the dialog driven by `drive`.
    static void editLineFields(TfrmBillSellBuy& f, int row, const std::function<void(TfrmEditBillDetailMemo&)>& drive)
    {
        // The action takes no row, so the wanted line has to be the grid's current one before it
        // is triggered.
        f.MainGrid->SetRow(row);
        bool shown = false;
        ScopedModalHook hook([&](QDialog& d) {
            auto* dialog = dynamic_cast<TfrmEditBillDetailMemo*>(&d);
            ASSERT_TRUE(dialog) << d.metaObject()->className();
            shown = true;
            drive(*dialog);
        });
        f.nBillMemoField->trigger();
        // Without this check an action that opened no dialog would pass unnoticed, since the
        // expectations inside `drive` would simply not run.
        EXPECT_TRUE(shown);
    }

    // The folder and the picture files in it are removed when the fixture is destroyed.
    QTemporaryDir files;
};

TEST_F(BillExtrasWindow, PicturesTakenOnADraftAreStoredWithItAndGoWithTheBillPostedFromIt)
{
    TfrmBillSellBuy* f = typedPurchase(1);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->pnlBillPicture->isHidden()) << "the panel waits for 单据图片";
    ASSERT_TRUE(f->tbOtherButton->menu()->actions().contains(f->tbBillPicture)) << "单据图片 is under 其它配置";
    // The action is a toggle: this first trigger shows the panel, and a later one on the reopened
    // draft hides it again.
    f->tbBillPicture->trigger();
    ASSERT_FALSE(f->pnlBillPicture->isHidden());
    EXPECT_EQ(f->pcBillPicture->count(), 5);
    EXPECT_EQ(f->pcBillPicture->tabText(4), QStringLiteral("图片5"));

    // Page 2 is captioned through the page name and takes a picture file; a file that is not a
    // picture is refused and leaves the page as it was.
    f->pcBillPicture->setCurrentIndex(1);
    // Changing the page loads its caption into the edit box, and typing there renames the tab of
    // the current page, so the page must be selected first.
    EXPECT_EQ(f->edtPageName->text(), QStringLiteral("图片2"));
    f->edtPageName->setText(QStringLiteral("签收单"));
    EXPECT_EQ(f->pcBillPicture->tabText(1), QStringLiteral("签收单"));
    loadPicture(*f, pictureFile("receipt.jpg", QSize(12, 8)));
    EXPECT_EQ(shownSize(f->imgBillImage[1]), QSize(12, 8));
    {
        // The refusal is collected in a scope of its own. The `answers` declared after it serve
        // the rest of the test and must still be empty at the end.
        ScopedMessageAnswers answers;
        loadPicture(*f, pictureFile("notes.jpg", QSize(), false));
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("不支持这种格式的图片！")});
    }
    EXPECT_EQ(shownSize(f->imgBillImage[1]), QSize(12, 8));

    ScopedMessageAnswers answers;
    // SaveBill(1) stores a draft and SaveBill(0) posts the bill. Both leave the id of the stored
    // bill in BillID.
    ASSERT_TRUE(f->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
    const int draft = f->BillID;
    ASSERT_GT(draft, 0);

    // The draft opens with the panel as the operator left it for the type, and its pictures.
    TfrmBillSellBuy* g = OpenSellBuyBill(112, draft, QLatin1Char('B'), QLatin1Char('E'));
    ASSERT_TRUE(g);
    windows << QPointer<TfrmBillSellBuy>(g);
    ASSERT_FALSE(g->pnlBillPicture->isHidden());
    EXPECT_EQ(g->pcBillPicture->tabText(1), QStringLiteral("签收单"));
    // A page nobody touched keeps its default caption and stays without a picture.
    EXPECT_EQ(g->pcBillPicture->tabText(0), QStringLiteral("图片1"));
    EXPECT_EQ(shownSize(g->imgBillImage[1]), QSize(12, 8));
    EXPECT_TRUE(g->imgBillImage[0]->pixmap().isNull());

    // Posted with the panel hidden this time: the posted bill still gets the draft's pictures.
    g->tbBillPicture->trigger();
    ASSERT_TRUE(g->pnlBillPicture->isHidden());
    ASSERT_TRUE(g->SaveBill(0)) << answers.texts().join(QLatin1Char('|')).toStdString();
    const int posted = g->BillID;
    ASSERT_GT(posted, 0);
    // Posting gives the bill a new id, so the queries below cannot be satisfied by the draft's own
    // picture row.
    ASSERT_NE(posted, draft);
    // The columns count from 1 and the pages from 0: page index 1 is stored in PicCaption2 and
    // BillPicture2.
    EXPECT_EQ(one(QStringLiteral("SELECT PicCaption2 FROM SRV_BillPictures WHERE BillID = ?"), {posted}).toString(), QStringLiteral("签收单"));
    EXPECT_FALSE(one(QStringLiteral("SELECT BillPicture2 FROM SRV_BillPictures WHERE BillID = ?"), {posted}).toByteArray().isEmpty());

    // Opening the panel on the posted bill shows them, read-only: 载入文件图 does nothing there.
    TfrmBillSellBuy* h = OpenSellBuyBill(112, posted, QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(h);
    windows << QPointer<TfrmBillSellBuy>(h);
    // The panel was last hidden on the draft, and the next bill of the same type opens that way.
    EXPECT_TRUE(h->pnlBillPicture->isHidden());
    h->tbBillPicture->trigger();
    EXPECT_EQ(shownSize(h->imgBillImage[1]), QSize(12, 8));
    h->pcBillPicture->setCurrentIndex(0);
    // No hook for a file dialog is installed at this point, so the action has to return without
    // opening one.
    h->nBillImageItem1->trigger();
    EXPECT_TRUE(h->imgBillImage[0]->pixmap().isNull());
    EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(BillExtrasWindow, CloudPicturesGoToTheObjectStorageOnceAndTheServerKeepsTheirAddress)
{
    for (const auto& [key, value] : {std::pair{"Endpoint", "oss.example.com"}, std::pair{"Bucket", "bkt"},
                                     std::pair{"AccessKeyID", "id"}, std::pair{"AccessKeySecret", "secret"}})
        WriteClientIni(QLatin1String(key), QLatin1String(value), QStringLiteral("OSS"));
    // The database id becomes the first segment of the object key, which is the part the recording
    // storage logs.
    SessionSettings().DatabaseGuid = QStringLiteral("{SET}");
    option(180);
    QStringList puts;
    // The factory is shared beyond this test and its replacement captures the local `puts` by
    // reference, so the previous one must be put back before the test returns.
    const TObjectStorageFactory previous =
        SetObjectStorageFactory([&puts](const TOssSettings&) { return std::make_unique<ExtrasStorage>(&puts); });

    TfrmBillSellBuy* f = typedPurchase(1);
    ASSERT_TRUE(f);
    f->tbBillPicture->trigger();
    loadPicture(*f, pictureFile("invoice.jpg", QSize(6, 6)));
    ScopedMessageAnswers answers;
    ASSERT_TRUE(f->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
    const int draft = f->BillID;
    EXPECT_EQ(puts, QStringList{QStringLiteral("{SET} 1")});
    // Under this option the picture column holds the address as UTF-8 text instead of the image
    // bytes.
    const QString address = QString::fromUtf8(one(QStringLiteral("SELECT BillPicture1 FROM SRV_BillPictures WHERE BillID = ?"), {draft}).toByteArray());
    EXPECT_TRUE(address.startsWith(QStringLiteral("http://bkt.oss.example.com/{SET}/"))) << address.toStdString();

    // Saved again unchanged, the picture is not sent a second time.
    ASSERT_TRUE(f->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
    // The log still has its single entry, and the row read through the current BillID carries the
    // same address, so the second save reused the stored picture.
    EXPECT_EQ(puts.size(), 1);
    EXPECT_EQ(QString::fromUtf8(one(QStringLiteral("SELECT BillPicture1 FROM SRV_BillPictures WHERE BillID = ?"), {f->BillID}).toByteArray()),
              address);
    SetObjectStorageFactory(previous);
    SessionSettings().DatabaseGuid.clear();
}

TEST_F(BillExtrasWindow, LineFieldsAreTypedPerLineStoredWithThePostedLinesAndShownReadOnly)
{
    TfrmBillSellBuy* f = typedPurchase(2);
    ASSERT_TRUE(f);
    // Fields 0 and 9 are filled, the latter stored as MemoField10, so a mistake in numbering the
    // columns would show in the query below.
    editLineFields(*f, 1, [](TfrmEditBillDetailMemo& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("商品自定义字段值"));
        EXPECT_TRUE(d.btnReadRecipe->isHidden());
        d.edtMemoField[0]->setText(QStringLiteral("产地甲"));
        d.edtMemoField[9]->setText(QStringLiteral("第十"));
        d.btnSave->click();
    });
    // Row 2 copies row 1's fields and changes one; a cancelled dialog changes nothing.
    editLineFields(*f, 2, [](TfrmEditBillDetailMemo& d) {
        // The copy brings over what row 1 had saved, fields 0 and 9. Field 2 is then typed in
        // addition and must not appear on row 1.
        d.btnCopyLast->click();
        EXPECT_EQ(d.edtMemoField[0]->text(), QStringLiteral("产地甲"));
        d.edtMemoField[2]->setText(QStringLiteral("三"));
        d.btnSave->click();
    });
    editLineFields(*f, 1, [](TfrmEditBillDetailMemo& d) {
        d.edtMemoField[0]->setText(QStringLiteral("不要"));
        d.btnCancel->click();
    });
    EXPECT_EQ(f->BillRows[1].LineFields[0], QStringLiteral("产地甲"));

    ScopedMessageAnswers answers;
    ASSERT_TRUE(f->SaveBill(0)) << answers.texts().join(QLatin1Char('|')).toStdString();
    const int posted = f->BillID;
    // Row 1 gives 产地甲 + nothing + 第十 and row 2 gives 产地甲 + 三 + 第十. Joining with || yields NULL if
    // one part is NULL, so an unfilled field must be stored as an empty string for row 1 to
    // appear. The inner ORDER BY puts the lines in bill order.
    EXPECT_EQ(one(QStringLiteral("SELECT GROUP_CONCAT(MemoField1 || MemoField3 || MemoField10, '/') FROM (SELECT * FROM AAAAAAP "
                                 "WHERE BillID = ? ORDER BY BillDetailID)"),
                  {posted})
                  .toString(),
              QStringLiteral("产地甲第十/产地甲三第十"));

    TfrmBillSellBuy* g = OpenSellBuyBill(112, posted, QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(g);
    windows << QPointer<TfrmBillSellBuy>(g);
    EXPECT_EQ(g->edtOperatorName->text(), ycb::GetLongNameByID(QStringLiteral("AAAAADG"), GetUserID()));
    // Only the date is compared, as the time of day of the save is not known to the test.
    EXPECT_TRUE(g->edtSaveTimes->text().startsWith(QDate::currentDate().toString(Qt::ISODate))) << g->edtSaveTimes->text().toStdString();
    editLineFields(*g, 2, [](TfrmEditBillDetailMemo& d) {
        // Read-only still means the text is visible. With saving disabled, the dialog has to be
        // left through cancel.
        EXPECT_EQ(d.edtMemoField[2]->text(), QStringLiteral("三"));
        EXPECT_TRUE(d.edtMemoField[2]->isReadOnly());
        EXPECT_FALSE(d.btnSave->isEnabled());
        d.btnCancel->click();
    });
}

// A stored bill shows each line's retail and cost amounts from its prices and quantity; an
// operator without the cost right sees the cost amount hidden as the cost price is.
TEST_F(BillExtrasWindow, AStoredBillShowsTheRetailAndCostAmountsOfItsLines)
{
    const double retail[] = {7.5, 3.25};
    // The retail prices are set before the goods are typed, so the bill picks them up from the
    // ware records.
    for (int i = 0; i < 2; ++i)
        db->exec(QStringLiteral("UPDATE AAAAAFT SET PriceRetail = %1 WHERE SelfID = '%2'").arg(retail[i]).arg(goods[i]));
    TfrmBillSellBuy* f = typedPurchase(2);
    ASSERT_TRUE(f);
    {
        ScopedMessageAnswers answers;
        ASSERT_TRUE(f->SaveBill(0)) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    const int posted = f->BillID;
    auto reopen = [&] {
        TfrmBillSellBuy* g = OpenSellBuyBill(112, posted, QLatin1Char('D'), QLatin1Char('I'));
        // A QPointer turns null when its window is destroyed, so the list stays valid after the
        // first window is deleted by hand below.
        windows << QPointer<TfrmBillSellBuy>(g);
        return g;
    };
    TfrmBillSellBuy* g = reopen();
    ASSERT_TRUE(g);
    // Columns 35 and 36 are the retail price and amount: 7.5 × 2 = 15 on row 1 and 3.25 × 2 = 6.5
    // on row 2. Columns 37 and 38 are the cost: 5 × 2 = 10 on both rows.
    for (int r = 1; r <= 2; ++r) {
        SCOPED_TRACE(r);
        EXPECT_DOUBLE_EQ(ParseFloat(g->Cell(35, r)), retail[r - 1]);
        EXPECT_EQ(g->Cell(36, r), RoundByKindText(dkAmount, retail[r - 1] * 2));
        EXPECT_DOUBLE_EQ(ParseFloat(g->Cell(37, r)), 5);
        EXPECT_EQ(g->Cell(38, r), RoundByKindText(dkAmount, 10));
    }
    delete g;

    // Each right takes seven characters. Right 529 starts at 529 × 7 = 3703, so the loop clears
    // positions 3703 to 3709 and leaves the others granted.
    QString rights(8000, QLatin1Char('1'));
    for (int k = 1; k <= 7; ++k)
        rights[529 * 7 + k - 1] = QLatin1Char('0');
    store::Stmt op(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
    op.bindAll({QStringLiteral("00021"), store::hashPassword(QStringLiteral("pw")), rights});
    op.step();
    // A result of 0 means the login succeeded. The operator row must be stored before this call,
    // with the password hashed.
    ASSERT_EQ(LoginOperator(QStringLiteral("00021"), QStringLiteral("pw")), 0);
    LoginContext().UserID = QStringLiteral("00021");
    LoginContext().RightsText = rights;
    // Confirms that the cleared positions really belong to this right. Otherwise the hidden cells
    // below would prove nothing about it.
    ASSERT_FALSE(CheckRight(529, 1, false));
    TfrmBillSellBuy* hidden = reopen();
    ASSERT_TRUE(hidden);
    // The retail amount stays visible at 15 while both cost cells show dots, so the cost right
    // does not affect the retail columns.
    EXPECT_EQ(hidden->Cell(36, 1), RoundByKindText(dkAmount, retail[0] * 2));
    EXPECT_EQ(hidden->Cell(37, 1), QStringLiteral("..."));
    EXPECT_EQ(hidden->Cell(38, 1), QStringLiteral("..."));
}

// A posted bill goes to the cloud upload and the WeChat notice, also when its draft is kept.
TEST_F(BillExtrasWindow, APostedBillGoesToTheUploadAndTheNoticeAlsoWhenItsDraftIsKept)
{
    QStringList sent;
    // Both callbacks write into the local list by reference, so the services are emptied at the
    // end of the test, before `sent` goes out of scope.
    TfrmBaseBillForm::PostedBillServices() = {
        [&sent](int id, int type, int mobile) { sent << QStringLiteral("upload %1 %2 %3").arg(id).arg(type).arg(mobile); },
        [&sent](int id, int type) { sent << QStringLiteral("notice %1 %2").arg(id).arg(type); }};
    TfrmBillSellBuy* f = typedPurchase(1);
    ASSERT_TRUE(f);
    ScopedMessageAnswers saving;
    ASSERT_TRUE(f->SaveBill(1)) << saving.texts().join(QLatin1Char('|')).toStdString();
    const int draft = f->BillID;
    EXPECT_TRUE(sent.isEmpty()) << "a draft is not posted";

    // With option 85 on, posting asks whether the draft should be deleted. The answer "mycancel"
    // below declines, which leaves the draft in place.
    option(85);
    TfrmBillSellBuy* g = OpenSellBuyBill(112, draft, QLatin1Char('B'), QLatin1Char('E'));
    ASSERT_TRUE(g);
    windows << QPointer<TfrmBillSellBuy>(g);
    {
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        ASSERT_TRUE(g->SaveBill(0)) << answers.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(answers.texts().contains(QStringLiteral("过账后删除草稿单据吗？")));
    }
    const int posted = g->BillID;
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillID = ?"), {draft}).toInt(), 1) << "the draft is kept";
    // Both services receive the id of the posted bill, not the draft's, and the upload runs before
    // the notice. The list holds one call of each, so the kept draft caused no extra one.
    EXPECT_EQ(sent, (QStringList{QStringLiteral("upload %1 112 0").arg(posted), QStringLiteral("notice %1 112").arg(posted)}));
    TfrmBaseBillForm::PostedBillServices() = {};
}

// The attachments follow the bill: a new bill's folder becomes the draft's, and the draft's the
// folder of the bill posted from it.
TEST_F(BillExtrasWindow, AttachmentsFollowTheDraftToTheBillPostedFromIt)
{
    QStringList moved;
    const TfrmBaseBillForm::TAnnexServices previous = TfrmBaseBillForm::AnnexServices();
    // Of the three services only the middle one records, as "from > to". The others are empty so
    // that opening the attachments has no outside effect.
    TfrmBaseBillForm::AnnexServices() = {[](const QString&) {},
                                         [&moved](const QString& from, const QString& to) { moved << from + QStringLiteral(" > ") + to; },
                                         [](const QString&) {}};
    TfrmBillSellBuy* f = typedPurchase(1);
    ASSERT_TRUE(f);
    f->tbAnnexFile->trigger();
    const QString first = f->AnnexKey;
    // A bill without an id gets a provisional key beginning with '#', which the first save must
    // replace.
    ASSERT_TRUE(first.startsWith(QLatin1Char('#')));
    ScopedMessageAnswers answers;
    ASSERT_TRUE(f->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
    // A stored bill's key is "@", the type name, "_" and the bill id, so the key changes whenever
    // the bill gets a new id.
    const QString folder = QStringLiteral("@") + ycb::GetBillTypeName(112) + QLatin1Char('_');
    const QString draft = folder + QString::number(f->BillID);
    ASSERT_TRUE(f->SaveBill(1)) << "saved again under the same id: nothing moves";

    TfrmBillSellBuy* g = OpenSellBuyBill(112, f->BillID, QLatin1Char('B'), QLatin1Char('E'));
    ASSERT_TRUE(g);
    windows << QPointer<TfrmBillSellBuy>(g);
    EXPECT_EQ(g->AnnexKey, draft);
    ASSERT_TRUE(g->SaveBill(0)) << answers.texts().join(QLatin1Char('|')).toStdString();
    const QString posted = folder + QString::number(g->BillID);
    // Three saves lead to just two moves: provisional key to draft, then draft to posted bill. An
    // entry from the repeated draft save would break the comparison.
    EXPECT_EQ(moved, (QStringList{first + QStringLiteral(" > ") + draft, draft + QStringLiteral(" > ") + posted}));
    EXPECT_EQ(g->AnnexKey, posted);
    TfrmBaseBillForm::AnnexServices() = previous;
}

TEST_F(BillExtrasWindow, ThePharmacyRegisterNeedsAValidIdCardNumber)
{
    // This code turns the custom field dialog into the real-name register, with its own title,
    // labels and recipe button. TearDown sets it back.
    AppInfo().IndustryCode = QStringLiteral("YY");
    TBillLineFields fields, previous;
    // The previous line's name reaches the new line through the copy button alone. The test does
    // not type it.
    previous[0] = QStringLiteral("王五");
    const QString first17 = QStringLiteral("11010119900307451");
    // The last character is computed from the first 17, so this number satisfies the check.
    const QString valid = first17 + ycb::IDCardCheckChar(first17);
    QStringList refused;
    int tries = 0;
    ScopedModalHook hook([&](QDialog& d) {
        auto* dialog = dynamic_cast<TfrmEditBillDetailMemo*>(&d);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("商品销售实名登记表"));
        EXPECT_EQ(dialog->lblMemoField[1]->text(), QStringLiteral("身份证号"));
        EXPECT_FALSE(dialog->btnReadRecipe->isHidden());
        dialog->btnCopyLast->click();
        // A refused save leaves the dialog open, so one run of the hook can try the numbers in
        // turn. It stops once Saved is set.
        for (const QString& number : {QString(), QStringLiteral("12345"), valid}) {
            ++tries;
            dialog->edtMemoField[1]->setText(number);
            ScopedMessageAnswers answers;
            dialog->btnSave->click();
            // A refused number adds its message and an accepted one adds nothing, so three tries
            // leave two texts.
            refused << answers.texts();
            if (dialog->Saved)
                break;
        }
    });
    // The edited values come back in `fields` when the dialog is saved, and the true result
    // reports that save.
    ASSERT_TRUE(EditBillLineCustomFields(QLatin1Char('E'), QString(), previous, fields));
    EXPECT_EQ(tries, 3);
    EXPECT_EQ(refused.size(), 2) << "the empty and the short number are refused with the check's message";
    EXPECT_EQ(fields[0], QStringLiteral("王五"));
    EXPECT_EQ(fields[1], valid);
}

} // namespace billextrastest
