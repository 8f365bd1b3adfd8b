// The vehicle dialog as a user drives it from the vehicle list over an in-process server: every
// tab typed, the owner and employees picked, a picture chosen, saved, and opened again showing
// the same values; a refused group stores nothing; the checks, the view mode and the editing aids.
#include "controls/grid/StringExGrid.h"
#include "bills/entry/pictures/uBasicPicture.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/BasicInfoCar_QX.h"
#include "repair/BasicInfoList_QX.h"
#include "repair/CarGridRows.h"
#include "server/schema/Schema.h"
#include "server/store/Password.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "repair/tests/RepairClientFixture.h"
#include "tests/support/SheetFile.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include "controls/edit/ExComboBox.h"
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

namespace {

using namespace repairtest;

// Drives the vehicle dialog through the scripts queue: a test queues a script, opens the dialog
// through the list or ShowCarEdit, and the modal hook pops the front script and runs it on the
// dialog. The script has to be queued first, because a dialog that finds the queue empty is
// rejected. A dialog opened from inside a script gets its answer with push_front, ahead of those
// waiting for later dialogs. SetUp stores one partner and one employee, whose ids in owner and
// employee are compared with what the dialog and the vehicle rows in AAAABZI hold afterwards. An
// ASSERT inside a script leaves only that script, so the checks after the dialog still run.
class CarDialog : public RepairClientTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startRepairClient(QStringLiteral("TovraQX0291")));
        owner = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C01"), QStringLiteral("王五车主"),
                           {{QStringLiteral("Telephone"), QStringLiteral("021-5555")},
                            {QStringLiteral("MovePhone"), QStringLiteral("13900000000")},
                            {QStringLiteral("Faxes"), QStringLiteral("021-6666")},
                            {QStringLiteral("EMail"), QStringLiteral("w@x.cn")},
                            {QStringLiteral("Address"), QStringLiteral("长安路1号")},
                            {QStringLiteral("Postalcode"), QStringLiteral("200001")},
                            {QStringLiteral("HTTP"), QStringLiteral("w.cn")}});
        employee = addTreeRow(QStringLiteral("AAAAADG"), QStringLiteral("00000"), QStringLiteral("E01"), QStringLiteral("赵六"));
    }
    static Script chooseFile(const QString& path)
    {
        return [path](QDialog& d) {
            auto* f = qobject_cast<QFileDialog*>(&d);
            ASSERT_TRUE(f);
            f->selectFile(path);
            // accept is a protected slot of QFileDialog, so it is reached by name. The direct
            // connection runs it before the script returns; otherwise the hook would find the
            // dialog still visible and reject it.
            QMetaObject::invokeMethod(f, "accept", Qt::DirectConnection);
        };
    }

    // The car dialog's script; the dialog itself is handed over.
    static Script car(std::function<void(TfrmBasicInfoCar_QX&)> body) { return formScript<TfrmBasicInfoCar_QX>(std::move(body)); }

    static void selectRow(TStringExGrid* g, int row) { focusCell(g, 1, row); }

    // The owner picked by the owner grid's picker button.
    void pickOwner(TfrmBasicInfoCar_QX& d)
    {
        // The answer goes in before the button is pressed, because the picker opens inside
        // PickerButtonClick and takes the front script at once.
        scripts.push_front(pick(QStringLiteral("王五车主")));
        selectRow(d.MasterManGrid1, 1);
        d.PickerButtonClick(d.MasterManGrid1);
    }

    // The value typed into a row in the full-save flow.
    static QString typedValue(const TCarRowDef& d, const QString& gridName, int row)
    {
        // The editor is looked at before the sent type, so a 'C' row gets "1" and a 'D' row a date
        // whatever type it is sent as. The row number is the day, padded to two digits: row 7
        // gives 2026-03-07, so a 'D' row has to lie within 1 to 31 to give a real date.
        switch (d.editor) {
        case 'C':
            return QStringLiteral("1");
        case 'D':
            return QStringLiteral("2026-03-%1").arg(row, 2, 10, QLatin1Char('0'));
        default:
            break;
        }
        // For the other editors the sent type decides: row 7 gives "7.5" for 'n' and "7" for 'i'.
        // What remains is text made of the first three letters of the grid's name and the row, so
        // row 7 of MemberGrid gives "Mem7".
        if (d.sent == 'n')
            return QStringLiteral("%1.5").arg(row);
        if (d.sent == 'i')
            return QString::number(row);
        return gridName.left(3) + QString::number(row);
    }

    static QPoint imageCentre(QLabel* l) { return l->rect().center(); }

    void clickPicture(QLabel* img, Qt::MouseButton button)
    {
        // Only the press is sent, without a release. sendEvent delivers it before returning, so a
        // dialog opened by the press has already been answered when the caller makes its next
        // check.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(imageCentre(img)), img->mapToGlobal(QPointF(imageCentre(img))),
                          button, button, Qt::NoModifier);
        QApplication::sendEvent(img, &press);
    }

    // The row '00000' is the root of the tree and exists before any vehicle is added, so it is
    // left out of the count.
    qint64 cars() { return scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABZI WHERE SelfID <> '00000'")).toLongLong(); }

    QString jpegFile()
    {
        // The format matters: the dialog takes a JPEG, while a PNG is refused with a message, as
        // the editing aids test shows.
        QImage img(24, 16, QImage::Format_RGB32);
        img.fill(Qt::blue);
        const QString path = dir.filePath(QStringLiteral("car.jpg"));
        EXPECT_TRUE(img.save(path, "JPEG"));
        return path;
    }

    QString owner, employee;
};

// Two dialogs make up the test. The first is filled and saved from the list's add action, and
// typed keeps what each cell held; the second opens the stored vehicle and compares cell by cell
// with that map. The scripts capture typed and pictureBytes by reference, which holds because both
// run before the test body ends.
TEST_F(CarDialog, VehicleTypedInEveryTabSavesAndReopensIdentically)
{
    const QString picture = jpegFile();
    // The bytes of the file itself are kept, not its pixels, so the comparison with the stored
    // CarImage asks for the picture unaltered.
    QByteArray pictureBytes;
    {
        QFile f(picture);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        pictureBytes = f.readAll();
    }
    QMap<QString, QString> typed; // "grid/row" -> text, "grid/row/id" -> twin
    scripts.push_back(car([&](TfrmBasicInfoCar_QX& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("汽修基本信息--维修车辆录入框"));
        EXPECT_EQ(d.PageControl1->currentWidget(), d.TabSheetBasic);
        EXPECT_EQ(d.BasicGrid1->Row(), 1);
        EXPECT_EQ(TfrmBasicInfoCar_QX::Cell(d.BasicGrid2, 11), QStringLiteral("A"));
        EXPECT_EQ(TfrmBasicInfoCar_QX::Cell(d.ServiceGrid1, 7), QStringLiteral("02"));
        // Every editable row gets a value of its kind.
        for (TStringExGrid* g : d.findChildren<TStringExGrid*>()) {
            // Grids without a LinkGrid and those named SaleGrid... are passed over. Every other
            // grid must have its row definitions in the table below, or the ASSERT after it stops
            // the script; a new input grid therefore needs an entry there.
            if (!g->LinkGrid() || g->objectName().startsWith(QLatin1String("SaleGrid")))
                continue;
            const std::vector<TCarRowDef>* rows = nullptr;
            const std::pair<const char*, const std::vector<TCarRowDef>& (*)()> all[] = {
                {"BasicGrid1", carrows::basic1},       {"BasicGrid2", carrows::basic2},
                {"MasterManGrid1", carrows::owner1},   {"MasterManGrid2", carrows::owner2},
                {"LinkManGrid1", carrows::contact1},   {"LinkManGrid2", carrows::contact2},
                {"ServiceGrid1", carrows::service1},   {"ServiceGrid2", carrows::service2},
                {"ServiceGrid3", carrows::service3},   {"SellGrid1", carrows::sell1},
                {"SellGrid2", carrows::sell2},         {"MemberGrid", carrows::member}};
            for (const auto& a : all)
                if (g->objectName() == QLatin1String(a.first))
                    rows = &a.second();
            ASSERT_TRUE(rows) << g->objectName().toStdString();
            // Grid rows count from 1 because row 0 is the header, while the definitions count from
            // 0: grid row 3 is described by element 2.
            for (int r = 1; r <= int(rows->size()); ++r) {
                const TCarRowDef& def = (*rows)[r - 1];
                // Rows with these editors get neither text nor an entry in typed, so the
                // comparison after reopening passes over them. The picked cells have checks of
                // their own.
                if (def.editor == 'B' || def.editor == 'E' || def.editor == 'X')
                    continue;
                const QString v = typedValue(def, g->objectName(), r);
                TfrmBasicInfoCar_QX::SetCell(g, r, v);
                typed.insert(g->objectName() + QStringLiteral("/%1").arg(r), v);
            }
        }
        // The owner by Enter on the owner code, the creator by the cell button, the receiver
        // by a double click.
        d.PageControl1->setCurrentWidget(d.TabSheetClient);
        // The script that cancels the next new vehicle is already waiting in the queue. Each pick
        // is pushed in front of it, or the picker would be handed a script meant for the car
        // dialog.
        scripts.push_front(pick(QStringLiteral("王五车主")));
        selectRow(d.MasterManGrid1, 1);
        QTest::keyClick(d.MasterManGrid1, Qt::Key_Return);
        scripts.push_front(pick(QStringLiteral("赵六")));
        selectRow(d.BasicGrid2, 6);
        d.PickerButtonClick(d.BasicGrid2);
        scripts.push_front(pick(QStringLiteral("赵六")));
        selectRow(d.ServiceGrid1, 20);
        d.PickerButtonClick(d.ServiceGrid1);
        EXPECT_EQ(TfrmBasicInfoCar_QX::Cell(d.MasterManGrid1, 2), QStringLiteral("王五车主"));
        // The owner's contact data came along over what was typed.
        EXPECT_EQ(TfrmBasicInfoCar_QX::Cell(d.MasterManGrid1, 7), QStringLiteral("021-5555"));
        // The owner's pick also fills the contact tab: the name goes to row 1 of LinkManGrid1 and
        // the mail address to row 7 of LinkManGrid2.
        EXPECT_EQ(TfrmBasicInfoCar_QX::Cell(d.LinkManGrid1, 1), QStringLiteral("王五车主"));
        EXPECT_EQ(TfrmBasicInfoCar_QX::Cell(d.LinkManGrid2, 7), QStringLiteral("w@x.cn"));
        EXPECT_EQ(TfrmBasicInfoCar_QX::Cell(d.MasterManGrid2, 15), QStringLiteral("021-5555"));
        // The copied rows now hold the partner's values.
        for (TStringExGrid* g : d.findChildren<TStringExGrid*>())
            for (int r = 1; r < g->RowCount(); ++r) {
                const QString key = g->objectName() + QStringLiteral("/%1").arg(r);
                // Only keys already in typed are refreshed, so no new rows enter the comparison.
                // Without this step the reopened dialog would be compared with text that the
                // owner's pick has replaced.
                if (typed.contains(key))
                    typed[key] = TfrmBasicInfoCar_QX::Cell(g, r);
            }
        // A right click chooses the picture.
        d.PageControl1->setCurrentWidget(d.TabSheetPhoto);
        scripts.push_front(chooseFile(picture));
        clickPicture(d.imgCar, Qt::RightButton);
        EXPECT_FALSE(d.imgCar->pixmap().isNull());
        d.Ok_Button->click();
        EXPECT_TRUE(d.Saved);
    }));
    // After a saved new vehicle the list's add action opens an empty dialog for the next one.
    // Cancelling it ends the round and lets trigger return.
    scripts.push_back(car([](TfrmBasicInfoCar_QX& d) { d.Cancel_Button->click(); })); // the next new vehicle

    TfrmBasicInfo_QX* list = ShowBasicInfoList_QX(809, QLatin1Char('Y'), QStringLiteral("00000"), nullptr);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->RecordCount(), 0);
    {
        ScopedMessageAnswers answers;
        list->tbAdd->trigger();
        EXPECT_TRUE(answers.shown().isEmpty()) << answers.shown().value(0).text.toStdString();
    }
    // An empty queue proves that both dialogs came up. Without this check a dialog that never
    // opened would take its expectations with it unnoticed.
    ASSERT_TRUE(scripts.empty());
    ASSERT_EQ(list->RecordCount(), 1);
    EXPECT_EQ(list->Cell(QStringLiteral("LongName"), 1), typed.value(QStringLiteral("BasicGrid1/3")));
    EXPECT_EQ(list->Cell(QStringLiteral("cLongName"), 1), QStringLiteral("王五车主"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CarImage FROM AAAABZI WHERE SelfID <> '00000'")).toByteArray(), pictureBytes);

    // Opened again: every tab shows what was saved, the names of the picks beside their ids.
    scripts.push_back(car([&](TfrmBasicInfoCar_QX& d) {
        EXPECT_EQ(d.EditMode, QLatin1Char('M'));
        for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
            // The key splits back into the grid's object name and the row: "BasicGrid1/3" is row 3
            // of BasicGrid1, the plate.
            const QStringList parts = it.key().split(QLatin1Char('/'));
            auto* g = d.findChild<TStringExGrid*>(parts[0]);
            ASSERT_TRUE(g);
            EXPECT_EQ(TfrmBasicInfoCar_QX::Cell(g, parts[1].toInt()), it.value()) << it.key().toStdString();
        }
        // The twin cell holds the id of the pick while the visible cell shows something readable:
        // the code C01 for the owner here, the name for the employee below.
        EXPECT_EQ(TfrmBasicInfoCar_QX::TwinCell(d.MasterManGrid1, 1), owner);
        EXPECT_EQ(TfrmBasicInfoCar_QX::Cell(d.MasterManGrid1, 1), QStringLiteral("C01"));
        EXPECT_EQ(TfrmBasicInfoCar_QX::Cell(d.BasicGrid2, 6), QStringLiteral("赵六"));
        EXPECT_EQ(TfrmBasicInfoCar_QX::TwinCell(d.BasicGrid2, 6), employee);
        EXPECT_EQ(TfrmBasicInfoCar_QX::Cell(d.ServiceGrid1, 20), QStringLiteral("赵六"));
        EXPECT_TRUE(TfrmBasicInfoCar_QX::Cell(d.ServiceGrid1, 8).isEmpty());
        EXPECT_FALSE(d.imgCar->pixmap().isNull());
        // Saved again unchanged: the same arguments go out as were loaded.
        const auto before = d.SaveArguments();
        d.Ok_Button->click();
        EXPECT_TRUE(d.Saved);
        // Place 52 of the first group is the picture. An edit that leaves it alone must still
        // carry the loaded bytes. value() gives an empty variant when the list is shorter, so the
        // check fails instead of reading past the end.
        EXPECT_EQ(before[0].value(52).toByteArray(), pictureBytes);
    }));
    list->MainGrid->SetRow(1);
    list->tbEdit->trigger();
    ASSERT_TRUE(scripts.empty());
    // Still one vehicle: saving from the edit dialog changed the stored row and added none.
    EXPECT_EQ(cars(), 1);
    delete list;
}

// A trigger that aborts the update of MileagePerMonth makes one group fail in the middle of the
// save. The vehicle's row has to exist for that update to reach it, so a count of zero afterwards
// shows that the groups before it were taken back as well.
TEST_F(CarDialog, ARefusedGroupStoresNoPartOfTheVehicle)
{
    QString err;
    // The service group (the fourth of the six) is refused by the store.
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TRIGGER service_fails BEFORE UPDATE OF MileagePerMonth ON AAAABZI "
                                        "BEGIN SELECT RAISE(ABORT, 'injected'); END"),
                         &err))
        << err.toStdString();
    ScopedMessageAnswers answers;
    scripts.push_back(car([&](TfrmBasicInfoCar_QX& d) {
        TfrmBasicInfoCar_QX::SetCell(d.BasicGrid1, 3, QStringLiteral("沪Z001"));
        pickOwner(d);
        // Typed after the pick on purpose: picking the owner writes his name into this same cell.
        // The final query expects this contact beside the owner's telephone 021-5555, so it checks
        // both the typed and the copied value.
        TfrmBasicInfoCar_QX::SetCell(d.LinkManGrid1, 1, QStringLiteral("联系人甲"));
        d.Ok_Button->click();
        EXPECT_FALSE(d.Saved);
        EXPECT_TRUE(d.isVisible()); // the dialog stays open with its input
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].text, QStringLiteral("数据库操作失败！"));
        EXPECT_EQ(answers.shown()[0].caption, QStringLiteral("提示信息"));
        EXPECT_EQ(cars(), 0);
        // The root row's NodeSum has to be back at 0 too; a leftover 1 would count a vehicle that
        // does not exist.
        EXPECT_EQ(scalar(QStringLiteral("SELECT NodeSum FROM AAAABZI WHERE SelfID = '00000'")).toLongLong(), 0);
        // The failed try leaves no record id in the dialog. The second OK then stores exactly one
        // vehicle, as the count after the dialog confirms.
        EXPECT_EQ(d.RecordID, 0);
        // Once the store takes it, OK saves the one vehicle.
        QString e;
        ASSERT_TRUE(db->exec(QStringLiteral("DROP TRIGGER service_fails"), &e));
        d.Ok_Button->click();
        EXPECT_TRUE(d.Saved);
    }));
    EXPECT_TRUE(ShowCarEdit(0, 0, QLatin1Char('F'), nullptr));
    EXPECT_EQ(cars(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LinkMan || '/' || MasterManTelePhone FROM AAAABZI WHERE SelfID <> '00000'"))
                  .toString(),
              QStringLiteral("联系人甲/021-5555"));
}

TEST_F(CarDialog, PlateAndOwnerAreCheckedBeforeAnythingIsSent)
{
    // The plate prefix of the workstation's region opens every new vehicle.
    SetSysParamEntry(0, QStringLiteral("QX_Default_Register_ID"), QStringLiteral("沪"));
    // Each case opens a new dialog in the same set. The one case that saves must stay last,
    // because every refused case expects zero vehicles and the saved one remains stored. tab and
    // row name the place the dialog must jump to: row 3 for the plate, row 1 for the owner.
    const struct {
        const char* what;
        QString plate;
        bool pickOwner;
        QString message; // empty: saved
        const char* tab;
        int row;
    } cases[] = {
        {"blank plate", QStringLiteral("   "), true, QStringLiteral("请填写车牌号码！"), "TabSheetBasic", 3},
        {"empty plate", QString(), true, QStringLiteral("请填写车牌号码！"), "TabSheetBasic", 3},
        {"plate left at the prefix", QStringLiteral("沪"), true, QStringLiteral("请填写车牌号码！"), "TabSheetBasic", 3},
        {"owner typed, not picked", QStringLiteral("沪A1"), false, QStringLiteral("请选择车主信息！"), "TabSheetClient", 1},
        {"prefix and more, owner picked", QStringLiteral("沪A1"), true, QString(), "", 0},
    };
    for (const auto& c : cases) {
        ScopedMessageAnswers answers;
        scripts.push_back(car([&](TfrmBasicInfoCar_QX& d) {
            EXPECT_EQ(TfrmBasicInfoCar_QX::Cell(d.BasicGrid1, 3), QStringLiteral("沪"));
            TfrmBasicInfoCar_QX::SetCell(d.BasicGrid1, 3, c.plate);
            if (c.pickOwner) {
                pickOwner(d);
            } else {
                // This writes only the visible name, without going through the picker, and the
                // dialog must not accept that as an owner.
                TfrmBasicInfoCar_QX::SetCell(d.MasterManGrid1, 2, QStringLiteral("王五车主"));
            }
            // OK is pressed from a tab that has neither checked field, so landing on the tab of
            // the case shows that the dialog moved there itself.
            d.PageControl1->setCurrentWidget(d.TabSheetMember);
            d.Ok_Button->click();
            if (c.message.isEmpty()) {
                EXPECT_TRUE(d.Saved) << c.what;
                EXPECT_TRUE(answers.shown().isEmpty()) << c.what;
                return;
            }
            EXPECT_FALSE(d.Saved) << c.what;
            ASSERT_EQ(answers.shown().size(), 1) << c.what;
            EXPECT_EQ(answers.shown()[0].text, c.message) << c.what;
            EXPECT_EQ(answers.shown()[0].caption, QStringLiteral("警告！"));
            EXPECT_EQ(d.PageControl1->currentWidget()->objectName(), QLatin1String(c.tab)) << c.what;
            auto* grid = d.PageControl1->currentWidget()->findChildren<TStringExGrid*>().value(0);
            ASSERT_TRUE(grid);
            EXPECT_EQ(grid->Row(), c.row) << c.what;
        }));
        // ShowCarEdit returns true only for the case that saved; a refused dialog is still open
        // when its script ends and is cancelled by formScript.
        EXPECT_EQ(ShowCarEdit(0, 0, QLatin1Char('F'), nullptr), c.message.isEmpty()) << c.what;
        EXPECT_EQ(cars(), c.message.isEmpty() ? 1 : 0) << c.what;
    }
    // Drops the prefix set at the start of the test, so that new vehicles in later tests of the
    // same process do not open with it.
    ClearSysParamCache();
}

TEST_F(CarDialog, ViewModeTakesNoInputAndOkSendsNothing)
{
    // A vehicle is stored first, because the view mode needs a record. The list loaded below
    // supplies the data set from which the dialog reads its row 1.
    scripts.push_back(car([&](TfrmBasicInfoCar_QX& d) {
        TfrmBasicInfoCar_QX::SetCell(d.BasicGrid1, 3, QStringLiteral("沪V1"));
        pickOwner(d);
        d.Ok_Button->click();
    }));
    ASSERT_TRUE(ShowCarEdit(0, 0, QLatin1Char('F'), nullptr));
    TfrmBasicInfo_QX list(809, QLatin1Char('Y'), QStringLiteral("00000"));
    ASSERT_TRUE(list.LoadList());
    ASSERT_EQ(list.RecordCount(), 1);

    scripts.push_back(car([&](TfrmBasicInfoCar_QX& d) {
        EXPECT_EQ(TfrmBasicInfoCar_QX::Cell(d.BasicGrid1, 3), QStringLiteral("沪V1"));
        for (TStringExGrid* g : d.findChildren<TStringExGrid*>())
            if (g->LinkGrid())
                EXPECT_TRUE(g->ReadOnly()) << g->objectName().toStdString();
        EXPECT_FALSE(d.imgCar->isEnabled());
        // Neither button of the mouse opens anything on the picture.
        bool opened = false;
        // This script is a probe: it runs only if one of the clicks opens a dialog. When nothing
        // opens it stays in the queue, so it is cleared below before it can answer some other
        // dialog.
        scripts.push_front([&opened](QDialog& dlg) {
            opened = true;
            dlg.reject();
        });
        clickPicture(d.imgCar, Qt::LeftButton);
        clickPicture(d.imgCar, Qt::RightButton);
        EXPECT_FALSE(opened);
        scripts.clear();
        // Even a change on screen is not sent.
        TfrmBasicInfoCar_QX::SetCell(d.BasicGrid1, 3, QStringLiteral("沪V2"));
        // OK closes the dialog here instead of saving. The plate 沪V2 stays on the screen only, and
        // the query at the end still finds 沪V1.
        d.Ok_Button->click();
        EXPECT_FALSE(d.Saved);
        EXPECT_FALSE(d.isVisible());
    }));
    EXPECT_FALSE(ShowCarEdit(1, 0, QLatin1Char('R'), &list.BasicDataSet));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LongName FROM AAAABZI WHERE SelfID <> '00000'")).toString(), QStringLiteral("沪V1"));
}

TEST_F(CarDialog, AClerkWhoMayOnlyLookSeesVehiclesReadOnlyAndTheServerRefusesHisSave)
{
    // The vehicle is stored while the administrator is still logged in; the clerk created below
    // has no right to add one.
    scripts.push_back(car([&](TfrmBasicInfoCar_QX& d) {
        TfrmBasicInfoCar_QX::SetCell(d.BasicGrid1, 3, QStringLiteral("沪K1"));
        pickOwner(d);
        d.Ok_Button->click();
    }));
    ASSERT_TRUE(ShowCarEdit(0, 0, QLatin1Char('F'), nullptr));

    // The clerk holds the vehicles' view right (809, kind 1) and nothing else.
    QString rights(8000, QLatin1Char('0'));
    // The rights text has seven places for each number, one per kind counted from 1. Number 809,
    // kind 1 is at 809 * 7 + 1 - 1 = 5663; kind 2 would be at 5664.
    rights[809 * 7 + 1 - 1] = QLatin1Char('1');
    // Limit is a keyword in SQL, so the column name has to be quoted. The password goes in as its
    // hash, while the login below passes the plain text.
    store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00007', ?, ?)"));
    ins.bindAll({store::hashPassword(QStringLiteral("pw")), rights});
    ins.step();
    ASSERT_TRUE(ins.error().isEmpty());
    ASSERT_EQ(LoginOperator(QStringLiteral("00007"), QStringLiteral("pw")), 0);
    // The login changes the user the server sees. The client's context is set to the same user and
    // rights by hand, since the windows enable their buttons and choose the dialog's mode from it.
    LoginContext().UserID = QStringLiteral("00007");
    LoginContext().RightsText = rights;

    TfrmBasicInfo_QX list(809, QLatin1Char('Y'), QStringLiteral("00000"));
    ASSERT_TRUE(list.LoadList());
    EXPECT_FALSE(list.tbAdd->isEnabled());
    scripts.push_back(car([&](TfrmBasicInfoCar_QX& d) {
        EXPECT_EQ(d.EditMode, QLatin1Char('R'));
        EXPECT_TRUE(d.BasicGrid1->ReadOnly());
        // Whatever the window allowed, the server decides: a save by the clerk is refused.
        TfrmBasicInfoCar_QX::SetCell(d.BasicGrid1, 3, QStringLiteral("沪K2"));
        QVariantList args{GetUserID(), GetCompanyID()};
        // Each group is wrapped in a QVariant so that it stays one argument. Streaming the list
        // itself would append its elements one by one, and the call would get a flat run of values
        // instead of six groups.
        for (const QVariantList& c : d.SaveArguments())
            args << QVariant(c);
        args << 0 << 0 << 0;
        // The call is made directly because OK in a read-only dialog sends nothing, so pressing it
        // would never put the server's own check to the test.
        EXPECT_THROW(CallServerByName(QStringLiteral("SrvSaveCarWhole"), args), std::exception);
    }));
    // Without the modify right 修改 is off; a double click on the row shows the record.
    EXPECT_FALSE(list.tbEdit->isEnabled());
    list.MainGrid->SetRow(1);
    list.MainGrid->OnDblClick(list.MainGrid);
    // Shows that the double click did open the dialog; otherwise the checks inside the script, the
    // refused save among them, would not have run.
    ASSERT_TRUE(scripts.empty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT LongName FROM AAAABZI WHERE SelfID <> '00000'")).toString(), QStringLiteral("沪K1"));
}

TEST_F(CarDialog, EditingAidsClampRatesFilterKeysAndDropUnpickedNames)
{
    scripts.push_back(car([&](TfrmBasicInfoCar_QX& d) {
        // Discount rates: empty and above 1 become 1, a rate below stays in its shortest form.
        const struct {
            QString typed, shown;
        } rates[] = {{QString(), QStringLiteral("1")},
                     {QStringLiteral("1.5"), QStringLiteral("1")},
                     {QStringLiteral("0.80"), QStringLiteral("0.8")},
                     {QStringLiteral("abc"), QStringLiteral("1")},
                     {QStringLiteral("-0.5"), QStringLiteral("-0.5")}};
        for (const auto& r : rates) {
            // The rate is corrected when the selection leaves its row, so each round selects row
            // 4, writes the text and moves to row 9 before reading. Only the upper end is limited:
            // 1.5 becomes 1, while -0.5 stays.
            selectRow(d.ServiceGrid1, 4);
            TfrmBasicInfoCar_QX::SetCell(d.ServiceGrid1, 4, r.typed);
            selectRow(d.ServiceGrid1, 9);
            EXPECT_EQ(TfrmBasicInfoCar_QX::Cell(d.ServiceGrid1, 4), r.shown) << r.typed.toStdString();
        }
        // Key filter: digit rows drop letters; the member type and card number take nothing.
        const struct {
            TStringExGrid* grid;
            int row;
            QChar key;
            bool kept;
        } keys[] = {
            {d.ServiceGrid1, 1, QLatin1Char('a'), false}, {d.ServiceGrid1, 1, QLatin1Char('7'), true},
            {d.ServiceGrid1, 1, QLatin1Char('.'), true},  {d.ServiceGrid2, 19, QLatin1Char('x'), false},
            {d.MemberGrid, 7, QLatin1Char('-'), false},   {d.MemberGrid, 3, QLatin1Char('5'), false},
            {d.MemberGrid, 2, QLatin1Char('a'), false},   {d.ServiceGrid1, 3, QLatin1Char('a'), true},
            {d.BasicGrid1, 1, QLatin1Char('Z'), true},
        };
        for (const auto& k : keys) {
            k.grid->SetRow(k.row);
            // GridKeyPress takes the key by reference and sets it to 0 to refuse it. The table
            // entry is const, so a copy is passed and then looked at.
            QChar key = k.key;
            d.GridKeyPress(k.grid, key);
            EXPECT_EQ(key != QChar(0), k.kept) << k.grid->objectName().toStdString() << "/" << k.row;
        }
        // A creator typed without a pick goes when another cell of its grid is selected.
        TfrmBasicInfoCar_QX::SetCell(d.BasicGrid2, 6, QStringLiteral("手写的人"));
        // The name has to be in the cell before the row is selected and left again, because it is
        // the move to row 2 that clears it.
        selectRow(d.BasicGrid2, 6);
        selectRow(d.BasicGrid2, 2);
        EXPECT_TRUE(TfrmBasicInfoCar_QX::Cell(d.BasicGrid2, 6).isEmpty());
        // Enter on owner row 3 opens no picker (nothing queued would be refused).
        selectRow(d.MasterManGrid1, 3);
        int key = Qt::Key_Return;
        d.GridKeyDown(d.MasterManGrid1, key);
        EXPECT_TRUE(scripts.empty());
        // Numbers and integers go out as the tolerant and strict reads make them.
        TfrmBasicInfoCar_QX::SetCell(d.ServiceGrid1, 1, QStringLiteral("  12.5km"));
        TfrmBasicInfoCar_QX::SetCell(d.ServiceGrid1, 2, QString());
        TfrmBasicInfoCar_QX::SetCell(d.ServiceGrid1, 17, QStringLiteral("1"));
        TfrmBasicInfoCar_QX::SetCell(d.MemberGrid, 7, QStringLiteral("3.5"));
        TfrmBasicInfoCar_QX::SetCell(d.BasicGrid1, 21, QStringLiteral("abc"));
        const auto args = d.SaveArguments();
        ASSERT_EQ(args.size(), 6u);
        // The save arguments go by position, so these counts are fixed for each group. The places
        // read below depend on them: rows 1, 2 and 17 of ServiceGrid1 come at places 3, 4 and 19
        // of the fourth group.
        const int sizes[] = {56, 35, 32, 61, 29, 15};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(args[size_t(i)].size(), sizes[i]) << i;
        // The tolerant read takes the number at the front: "  12.5km" gives 12.5, and "abc" in
        // BasicGrid1 gives 0. The strict integer read of "3.5" in MemberGrid gives 0, not 3.
        EXPECT_DOUBLE_EQ(args[3][3].toDouble(), 12.5);
        EXPECT_EQ(args[3][4].toInt(), 0);
        EXPECT_EQ(args[3][19].toInt(), 1);
        EXPECT_EQ(args[5][7].toInt(), 0);
        EXPECT_DOUBLE_EQ(args[0][30].toDouble(), 0.0);
        EXPECT_TRUE(args[0][52].isNull()); // no picture
        EXPECT_EQ(args[0][3].toString(), QStringLiteral("00000"));
        // A picture in another format is refused with its message.
        QImage png(8, 8, QImage::Format_RGB32);
        png.fill(Qt::red);
        const QString path = dir.filePath(QStringLiteral("p.png"));
        ASSERT_TRUE(png.save(path, "PNG"));
        // Declared only now, so that the count of one message covers the picture alone.
        ScopedMessageAnswers answers;
        scripts.push_front(chooseFile(path));
        clickPicture(d.imgCar, Qt::RightButton);
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].text, QStringLiteral("不支持这种格式的图片！"));
        EXPECT_TRUE(d.imgCar->pixmap().isNull());
        // A left click opens the picture dialog, not read-only in this mode.
        scripts.push_front([](QDialog& dlg) {
            auto* pic = qobject_cast<TfrmBasicPicture*>(&dlg);
            ASSERT_TRUE(pic) << dlg.metaObject()->className();
            EXPECT_TRUE(pic->tbSave->isVisible());
            dlg.reject();
        });
        clickPicture(d.imgCar, Qt::LeftButton);
        EXPECT_TRUE(scripts.empty());
    }));
    // Nothing in the script presses OK. formScript cancels the dialog left open, hence false.
    EXPECT_FALSE(ShowCarEdit(0, 0, QLatin1Char('F'), nullptr));
}

// A plate is letters and Chinese characters as well as digits: typed key by key into the plate
// cell it stays whole, whether the plate-prefix list is empty (no drop-down opens) or holds the
// prefix (the drop-down opens and the keys go on into the cell); pasted it replaces the cell. The
// owner tab's values are wide enough to read.
TEST_F(CarDialog, APlateWithLettersIsTypedAndPastedWhole)
{
    // The round without prefixes must come first, because the prefix stored in the second round
    // stays in the set.
    for (const bool prefixes : {false, true}) {
        SCOPED_TRACE(prefixes ? "prefix list" : "empty prefix list");
        if (prefixes) {
            QVariantList prefix{GetUserID(), GetCompanyID(), 0, QStringLiteral("RegisterInfo"), QString(), QStringLiteral("粤")};
            for (int i = 0; i < 12; ++i)
                prefix << QString();
            for (int i = 0; i < 6; ++i)
                prefix << 0.0;
            prefix << QString() << 0;
            ASSERT_EQ(ResultCode(CallServer(10007, prefix)), 0);
        }
        // The two rounds use different plates because both vehicles stay stored, and the query at
        // the end of each round expects exactly one with its plate.
        const QString plate = prefixes ? QStringLiteral("粤B12345") : QStringLiteral("粤C54321");
        bool dropped = false;
        scripts.push_back(car([&](TfrmBasicInfoCar_QX& d) {
            d.show();
            // Focus belongs to the active window. Until the dialog is active, focusWidget() may
            // return null and the typed keys would have nowhere to go.
            QApplication::setActiveWindow(&d);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            focusCell(d.BasicGrid1, 1, 3);
            QApplication::processEvents();
            // Each key goes where the focus is then, as the keyboard's do.
            for (const QChar ch : plate) {
                QWidget* at = QApplication::focusWidget();
                ASSERT_TRUE(at) << "the keys lost their window";
                // The character travels as the event's text with an unknown key code, because a
                // Chinese character has no key code of its own.
                QTest::sendKeyEvent(QTest::Click, at, Qt::Key_unknown, QString(ch), Qt::NoModifier);
                QApplication::processEvents();
                // The drop-down may close again while typing goes on, so its visibility is
                // gathered over all keys instead of being read once at the end.
                for (auto* drop : d.findChildren<TDropWindow*>())
                    dropped = dropped || drop->isVisible();
            }
            EXPECT_EQ(TfrmBasicInfoCar_QX::Cell(d.BasicGrid1, 3), plate);
            QWidget* editor = QApplication::focusWidget();
            ASSERT_TRUE(editor);
            QApplication::clipboard()->setText(plate + QStringLiteral("8K"));
            // Selecting everything first makes the paste replace the cell: 粤C54321 becomes
            // 粤C543218K, not the old plate followed by the new one.
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
            QApplication::processEvents();
            EXPECT_EQ(TfrmBasicInfoCar_QX::Cell(d.BasicGrid1, 3), plate + QStringLiteral("8K"));

            d.PageControl1->setCurrentWidget(d.TabSheetClient);
            QApplication::processEvents();
            for (TStringExGrid* g : {d.MasterManGrid1, d.MasterManGrid2})
                EXPECT_GE(g->GetColWidths(1), 150) << g->objectName().toStdString();
            pickOwner(d);
            d.Ok_Button->click();
        }));
        ASSERT_TRUE(ShowCarEdit(0, 0, QLatin1Char('F'), nullptr));
        EXPECT_EQ(dropped, prefixes);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAABZI WHERE LongName = '%1'").arg(plate + QStringLiteral("8K"))).toInt(), 1);
    }
}

} // namespace

namespace {

// An ordinary function, told apart from the u8 literal prefix by its parenthesis. It reads the
// literal as UTF-8.
QString u8(const char* s) { return QString::fromUtf8(s); }

} // namespace

// 导入 of the vehicle list: each row a vehicle of an existing owner with its contact and service
// data; rows without an owner or a plate are skipped and listed, in any column order.
TEST_F(CarDialog, VehiclesImportFromASheetByCaptionAndListTheSkippedRows)
{
    const QString insurer = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C02"), u8("平安保险"));
    // The apostrophe in this name checks that the owner is still found when the name itself
    // contains a quote character.
    addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C03"), u8("O'Brien车行"));
    TfrmBasicInfo_QX list(809, QLatin1Char('Y'), QStringLiteral("00000"));
    ASSERT_TRUE(list.LoadFirstPage());
    ASSERT_TRUE(list.tbConversion->isVisible());
    const QString book = dir.filePath(QStringLiteral("cars.xlsx"));
    // The first row holds the captions. Of the four rows below, the second has an unknown owner
    // and the third no plate, so both are skipped; the first and the fourth are stored, which
    // gives the count of 2 checked later.
    ASSERT_TRUE(testsupport::WriteSheetFile(
        book, {{u8("车牌号"), u8("客户名称"), u8("排气量"), u8("联系人"), u8("保险公司"), u8("接车员"), u8("是否流失")},
               {u8("沪A12345"), u8("王五车主"), u8("1.8L"), u8("小王"), u8(" 平安保险 "), u8("赵六"), QStringLiteral("1")},
               {u8("沪B00001"), u8("无此人"), QString(), QString(), QString(), QString(), QString()},
               {QString(), u8("王五车主"), QString(), QString(), QString(), QString(), QString()},
               {u8("沪C00002"), u8("O'Brien车行"), QString(), QString(), u8("无此保险"), QString(), QString()}}));
    scripts.push_back(chooseFile(book));
    {
        ScopedMessageAnswers said({u8("myok"), u8("myok")});
        list.tbConversion->trigger();
        ASSERT_EQ(said.texts().size(), 2) << said.texts().join(u8("/")).toStdString();
        // The second message is the result: the success line, then one line for each skipped row
        // in the order of the sheet, each ended by a carriage return.
        EXPECT_EQ(said.texts()[1], u8("数据导入成功！\r无法在数据库中找到 客户名称 = 无此人 的数据！\r客户名称 = 王五车主 的车牌号不能为空！\r"));
    }
    const QString car = QStringLiteral("FROM AAAABZI WHERE LongName = '%1'");
    EXPECT_EQ(scalar(u8("SELECT ClientID ") + car.arg(u8("沪A12345"))).toString(), owner);
    // The cell holds "1.8L"; the number at its front is stored and the unit dropped.
    EXPECT_DOUBLE_EQ(scalar(u8("SELECT ExhaustQty ") + car.arg(u8("沪A12345"))).toDouble(), 1.8);
    EXPECT_EQ(scalar(u8("SELECT LinkMan ") + car.arg(u8("沪A12345"))).toString(), u8("小王"));
    EXPECT_EQ(scalar(u8("SELECT InsureID ") + car.arg(u8("沪A12345"))).toString(), insurer) << "the name is trimmed";
    EXPECT_EQ(scalar(u8("SELECT ReceiveManID ") + car.arg(u8("沪A12345"))).toString(), employee);
    // An insurer that is not found leaves the field empty but does not skip the vehicle, unlike an
    // owner that is not found. IFNULL lets the check accept both a null and an empty text.
    EXPECT_EQ(scalar(u8("SELECT IFNULL(InsureID, '') ") + car.arg(u8("沪C00002"))).toString(), QString()) << "an unknown insurer";
    EXPECT_EQ(scalar(u8("SELECT COUNT(*) FROM AAAABZI WHERE SelfID <> '00000'")).toInt(), 2);
    EXPECT_EQ(list.RecordCount(), 2) << "the list reloads";

    // Without the owner's column nothing is saved.
    ASSERT_TRUE(testsupport::WriteSheetFile(book, {{u8("车牌号")}, {u8("沪D1")}}));
    scripts.push_back(chooseFile(book));
    {
        ScopedMessageAnswers said({u8("myok"), u8("myok")});
        list.tbConversion->trigger();
        EXPECT_EQ(said.texts().value(1), u8("客户名称是必须字段"));
    }
    // Still the two vehicles of the first sheet: 沪D1 was not stored, although its row has a plate.
    EXPECT_EQ(scalar(u8("SELECT COUNT(*) FROM AAAABZI WHERE SelfID <> '00000'")).toInt(), 2);
}
