/*
 * A dialog that lists the backup files in a server folder and backs up, restores or deletes them
 * through numbered server calls. The mode given to the constructor picks the folder and, once the
 * form is shown, the pages that are visible; the visible page then decides what the main button
 * does and whether a click in the list fills the restore fields. The list has to be filled before
 * the dialog is run, because a mismatch between server and client found there keeps it from
 * opening. Server results arrive as integer codes that each action turns into a message, and the
 * list is read again after the server has been asked to change something.
 */
#include "admin/DataBackup.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/util/TextUtils.h"

#include <QtCore/QDate>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace databackup {

// The code that the list, backup and delete calls give when server and client do not belong
// together. It gets its own text because the user can cure it by starting the matching server.
constexpr int kMismatch = -201;
// Counts a header row as well, so the grid shows at least 7 - 1 = 6 list rows.
constexpr int kMinRows = 7;
const QString kMismatchText =
    QStringLiteral("你当前连接的服务端和客户端不对应.请关闭所有服务端,再重新启动对应的服务端!");

// The folder name the server calls take; no virtual directory is deployed, so it stays "Backup".
QString& backupFolderName()
{
    static QString name = QStringLiteral("Backup");
    return name;
}

void say(const QString& caption, const QString& text, const QString& icon = {})
{
    // The message form reports the pressed button through this argument; with a single button
    // there is nothing to evaluate.
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

bool ask(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myokcancel"), answer);
    // Any answer other than "myok" counts as a refusal, so closing the question in another way
    // does not start a restore or a deletion.
    return answer == QLatin1String("myok");
}

// Reduces a server call to one integer, so that callers can handle a thrown ServerError in the
// same branch as an unknown result code. The text of the error is lost here; restore calls the
// server directly because it shows that text.
int call(int dispId, const QVariantList& args)
{
    try {
        return ResultCode(CallServer(dispId, args));
    } catch (const ServerError&) {
        return -100; // refused or lost: an unknown failure to the user
    }
}

int checkSqlAdmin(const QString& login, const QString& password)
{
    // Both callers compare the result with -101, which they report as a wrong password.
    return call(3396, {0, login, password, 0});
}

QLabel* textLines(const QStringList& lines, QWidget* parent)
{
    auto* l = new QLabel(lines.join(QLatin1Char('\n')), parent);
    // Lets the user copy the help text with the mouse.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

} // namespace databackup


TfrmDataBackup::TfrmDataBackup(const QString& mode, QWidget* parent) : TfrmBaseForm(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("frmDataBackup"));
    setWindowTitle(mode == QLatin1String("DEMO") ? QStringLiteral("恢复演示账套") : QStringLiteral("备份与恢复账套"));
    setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);

    // Starts with the empty rows that FillList also sets, so the grid looks the same before and
    // after an empty list arrives.
    MainGrid = new QTableWidget(databackup::kMinRows - 1, 2, this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->setHorizontalHeaderLabels({QStringLiteral("备份文件名称"), QStringLiteral("备份文件日期")});
    // A click on either column selects the whole row; selectedFile reads the name from column 0 of
    // the current row, whichever cell was hit.
    MainGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    MainGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MainGrid->horizontalHeader()->setStretchLastSection(true);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto* backupForm = new QFormLayout(TabSheet1);
    backupForm->addRow(databackup::textLines({QStringLiteral("数据备份功能将把当前账套的数据备份在服务端上的BACKUP"),
                                  QStringLiteral("目录中。"),
                                  QStringLiteral("备份成功以后，您可以把BACKUP目录中的文件拷贝到软盘中，"),
                                  QStringLiteral("或刻录到光盘中永久的保存起来。")},
                                 TabSheet1));
    edtBackupFile = new QLineEdit(TabSheet1);
    edtBackupFile->setObjectName(QStringLiteral("edtBackupFile"));
    backupForm->addRow(QStringLiteral("备份文件名："), edtBackupFile);

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto* restoreForm = new QFormLayout(TabSheet2);
    restoreForm->addRow(databackup::textLines({QStringLiteral("数据恢复功能把当前选中的备份文件恢复到指定的账套名中，"),
                                   QStringLiteral("请您在“恢复账套名”编辑框中录入恢复后新的账套名。")},
                                  TabSheet2));
    edtRestoreZT = new QLineEdit(TabSheet2);
    edtRestoreZT->setObjectName(QStringLiteral("edtRestoreZT"));
    edtDataRestoreDB = new QLineEdit(TabSheet2);
    edtDataRestoreDB->setObjectName(QStringLiteral("edtDataRestoreDB"));
    UserName_Edit = new QLineEdit(QStringLiteral("sa"), TabSheet2);
    UserName_Edit->setObjectName(QStringLiteral("UserName_Edit"));
    Pass_Edit = new QLineEdit(TabSheet2);
    Pass_Edit->setObjectName(QStringLiteral("Pass_Edit"));
    Pass_Edit->setEchoMode(QLineEdit::Password);
    restoreForm->addRow(QStringLiteral("恢复账套名称："), edtRestoreZT);
    restoreForm->addRow(QStringLiteral("恢复数据库名："), edtDataRestoreDB);
    restoreForm->addRow(QStringLiteral("SQL管理员账号："), UserName_Edit);
    restoreForm->addRow(QStringLiteral("SQL管理员密码："), Pass_Edit);
    PageControl1->addTab(TabSheet1, QStringLiteral("数据备份"));
    PageControl1->addTab(TabSheet2, QStringLiteral("数据恢复"));

    bbYes = new QPushButton(QStringLiteral("备份"), this);
    bbYes->setObjectName(QStringLiteral("bbYes"));
    bbCancel = new QPushButton(QStringLiteral("取消"), this);
    bbCancel->setObjectName(QStringLiteral("bbCancel"));
    bbDelete = new QPushButton(QStringLiteral("删除备份"), this);
    bbDelete->setObjectName(QStringLiteral("bbDelete"));
    bbDirection = new QPushButton(QStringLiteral("转到目录"), this);
    bbDirection->setObjectName(QStringLiteral("bbDirection"));
    auto* panel = new QHBoxLayout;
    panel->addWidget(bbDirection);
    panel->addWidget(bbDelete);
    panel->addStretch();
    panel->addWidget(bbYes);
    panel->addWidget(bbCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MainGrid, 1);
    layout->addWidget(PageControl1);
    layout->addLayout(panel);

    connect(bbYes, &QPushButton::clicked, this, &TfrmDataBackup::bbYesClick);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbDelete, &QPushButton::clicked, this, &TfrmDataBackup::bbDeleteClick);
    connect(bbDirection, &QPushButton::clicked, this, &TfrmDataBackup::bbDirectionClick);
    // The button caption depends on the page, so it follows each change of tab.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    connect(MainGrid, &QTableWidget::cellClicked, this, [this] { MainGridClick(); });

    // The limit is kept in a member because it is used twice: as the typing limit of the field,
    // and to cut the name that a click in the list proposes.
    m_dbNameLimit = AppInfo().IndustryCode == QLatin1String("CY") ? 30 : 50;
    edtDataRestoreDB->setMaxLength(m_dbNameLimit);
    // An account set captioned "Main" on 31 January 2024 gets "Main20240131.DB". The name holds no
    // time, so a second backup on the same day needs a name typed by the user.
    edtBackupFile->setText(GetAccountDBCaption() + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
                           + QStringLiteral(".DB"));
    databackup::backupFolderName() = QStringLiteral("Backup");
    // m_folder must be set before FillList is called, as it is the folder the server is asked to
    // list; restore also builds the path of the chosen file from it.
    if (mode == QLatin1String("DEMO")) {
        m_folder = GetServerAppFolder() + QStringLiteral("\\Demo");
        // The button is only hidden, so its place in the layout and its connection stay.
        bbDelete->hide();
    } else {
        m_folder = GetServerBackupFolder();
    }
    FormCreate();
}

void TfrmDataBackup::FormShow()
{
    TfrmBaseForm::FormShow();
    const bool demo = m_mode == QLatin1String("DEMO");
    if (m_mode == QLatin1String("B1"))
        PageControl1->setTabVisible(1, false);
    if (m_mode == QLatin1String("R1") || demo)
        PageControl1->setTabVisible(0, false);
    // "R" and "R1" both open on the restore page, "DEMO" too; "B" and "B1" open on the backup
    // page. A hidden tab keeps its index, so 0 and 1 mean the same pages in every mode.
    PageControl1->setCurrentIndex(m_mode.startsWith(QLatin1Char('R')) || demo ? 1 : 0);
    // Needed even after setCurrentIndex, because QTabWidget sends no currentChanged when the index
    // stays the same.
    PageControl1Change();
}

// Compares the page widget instead of an index, so the answer does not depend on tab order.
bool TfrmDataBackup::restorePage() const { return PageControl1->currentWidget() == TabSheet2; }

void TfrmDataBackup::PageControl1Change()
{
    bbYes->setText(restorePage() ? QStringLiteral("恢复") : QStringLiteral("备份"));
}

// Returns false for one case only, the mismatch code, after telling the user. A failed call or an
// empty folder returns true with an empty grid, so the dialog still opens and a backup can be
// made.
bool TfrmDataBackup::FillList()
{
    // Old names go first, so an early return below never leaves entries of a former list to be
    // selected.
    MainGrid->clearContents();
    MainGrid->setRowCount(databackup::kMinRows - 1);
    QVariant list;
    try {
        // The empty QVariant holds the place of the list in the arguments, and the list is taken
        // from the same position, index 2, of the result.
        list = CallServer(1082, {AppInfo().IndustryCode, m_folder, QVariant()}).value(2);
    } catch (const ServerError&) {
        return true; // nothing listed
    }
    if (list.isNull())
        return true;
    // A list comes as bytes; any other type may be an error code, so it is checked as a number
    // before being treated as text.
    if (list.typeId() != QMetaType::QByteArray) {
        if (list.toInt() == databackup::kMismatch) {
            databackup::say(QStringLiteral("提示信息"), QStringLiteral("你当前连接的服务端和客户端不对应，不能备份数据！"));
            return false;
        }
        if (list.toString().isEmpty())
            return true;
    }
    // Lines may end in "\r\n" or "\n" alone, and empty ones are dropped, so a final line break
    // adds no blank row.
    const QStringList lines = QString::fromUtf8(list.toByteArray())
                                  .split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    // The grid keeps a header row of its own; the list rows below it are at least six.
    MainGrid->setRowCount(std::max(databackup::kMinRows, int(lines.size()) + 1) - 1);
    // Each line is "name|date". "Main20240131.DB|2024-01-31 10:00:00" is split at the first bar; a
    // line without a bar is taken as a name with no date. With 3 lines the grid keeps 6 rows, with
    // 10 lines it has 10.
    for (int i = 0; i < lines.size(); ++i) {
        const int bar = lines[i].indexOf(QLatin1Char('|'));
        MainGrid->setItem(i, 0, new QTableWidgetItem(bar < 0 ? lines[i] : lines[i].left(bar)));
        MainGrid->setItem(i, 1, new QTableWidgetItem(bar < 0 ? QString() : lines[i].mid(bar + 1)));
    }
    return true;
}

QString TfrmDataBackup::selectedFile() const
{
    // Padding rows have no items and a grid without a current row gives -1; both yield a null item
    // and so an empty name.
    const QTableWidgetItem* item = MainGrid->item(MainGrid->currentRow(), 0);
    return item ? item->text() : QString();
}

void TfrmDataBackup::MainGridClick()
{
    if (!restorePage())
        return;
    // The suffix is removed to propose a name for the new account set: "Main20240131.DB" gives
    // "Main20240131". Clicking a padding row clears both fields.
    const QString caption = QFileInfo(selectedFile().trimmed()).completeBaseName();
    edtRestoreZT->setText(caption);
    // The database name is cut by m_dbNameLimit while the caption stays whole, so the two fields
    // can differ for a long file name.
    edtDataRestoreDB->setText(CopyLeftBytes(caption, m_dbNameLimit));
}

void TfrmDataBackup::bbYesClick()
{
    if (restorePage())
        restore();
    else
        backUp();
}

void TfrmDataBackup::backUp()
{
    const QString name = edtBackupFile->text();
    // The length is measured with ByteLength, not in characters, so Chinese text reaches the limit
    // sooner than Latin text. Ruling out an empty name here is also what allows name.at(0) below.
    if (name.trimmed().isEmpty() || ByteLength(name) > 50) {
        databackup::say(QStringLiteral("提示信息"), QStringLiteral("备份文件名不能为空，长度不能超过20！"));
        edtBackupFile->setFocus();
        return;
    }
    // isDigit accepts digits of other scripts too, such as the full-width one; the limit of 128
    // narrows the rule to 0 to 9.
    if (name.at(0).isDigit() && name.at(0).unicode() < 128) {
        databackup::say(QStringLiteral("提示"), QStringLiteral("备份文件名称不能使用以数字开头的字符串，请重新输入！"));
        edtBackupFile->setFocus();
        return;
    }
    // Finds a duplicate before the server is asked. Padding rows have no item and are skipped; the
    // comparison ignores outer spaces but not case. The server can still answer -1 for a file that
    // appeared after the list was read.
    for (int r = 0; r < MainGrid->rowCount(); ++r)
        if (const QTableWidgetItem* item = MainGrid->item(r, 0); item && item->text().trimmed() == name.trimmed()) {
            databackup::say(QStringLiteral("提示"), QStringLiteral("录入的备份文件名称重复，请重新输入！"));
            edtBackupFile->setFocus();
            return;
        }
    // The second argument is the database to back up; bbDeleteClick uses the same call with a
    // command word in that place.
    const int code = databackup::call(1216, {AppInfo().IndustryCode, GetAccountDBName(), name, databackup::backupFolderName(), QString(), 0});
    // Set on each attempt that reaches the server, so a failure after an earlier success brings
    // the result back to 0. Input rejected above leaves it unchanged.
    m_result = code == 0 ? 1 : 0;
    if (code == -1)
        databackup::say(QStringLiteral("提示信息"),
            QStringLiteral("服务器上存在同名的备份文件！\n\r请更换备份文件名称或者在数据恢复功能中删除该备份文件！"));
    else if (code == databackup::kMismatch)
        databackup::say(QStringLiteral("提示信息"), databackup::kMismatchText);
    else if (code != 0)
        databackup::say(QStringLiteral("提示"), QStringLiteral("备份账套时发生未知错误，请与开发商联系解决！"));
    else
        databackup::say(QStringLiteral("提示"), QStringLiteral("数据库备份成功！"));
    // Read again after failures too, since the refusal may come from a file the grid does not show
    // yet.
    FillList();
}

void TfrmDataBackup::restore()
{
    // Comes before the checks of the names, so a wrong password is reported first even when the
    // other fields are empty.
    if (databackup::checkSqlAdmin(UserName_Edit->text(), Pass_Edit->text()) == -101) {
        databackup::say(QStringLiteral("错误"), QStringLiteral("SQL管理员密码不对,恢复账套失败!"), QStringLiteral("stop"));
        Pass_Edit->setFocus();
        return;
    }
    const QString caption = edtRestoreZT->text(), database = edtDataRestoreDB->text();
    if (caption.trimmed().isEmpty() || database.trimmed().isEmpty()) {
        databackup::say(QStringLiteral("提示"), QStringLiteral("恢复账套名称和恢复数据库名称都不能为空！"));
    } else if (database.at(0).isDigit() && database.at(0).unicode() < 128) {
        // Same digit rule as for backup names; database is known to hold at least one character
        // because the branch above took the empty case.
        databackup::say(QStringLiteral("提示"), QStringLiteral("恢复数据库名称不能使用以数字开头的字符串，请重新输入！"));
        edtDataRestoreDB->setFocus();
    } else {
        // The backslash is fixed because the path is meant for the server's file system, not for
        // this machine. For the file in the example above it becomes the folder followed by
        // "\Main20240131.DB".
        const QString path = m_folder + QStringLiteral("\\") + selectedFile().trimmed();
        if (databackup::ask(QStringLiteral("提示信息"), QStringLiteral("请确定是否要恢复数据？"))) {
            int code;
            try {
                code = ResultCode(CallServer(1217, {AppInfo().IndustryCode, database, path, caption,
                                                    databackup::backupFolderName(), QString(), 0}));
            } catch (const ServerError& e) {
                // A lost call counts as a failed restore, and the list is refreshed here because
                // this branch leaves the method early.
                m_result = 0;
                databackup::say(QStringLiteral("错误"),
                    QStringLiteral("恢复数据时发生未知错误！\r错误信息： %1 ").arg(QString::fromUtf8(e.what())),
                    QStringLiteral("stop"));
                FillList();
                return;
            }
            m_result = code == 0 ? 1 : 0;
            QString text;
            // Codes with a cause the user can act on get their own text: a missing file, a
            // database name already in use, or a database other users have open. The rest share
            // the default text.
            switch (code) {
            case 0: text = QStringLiteral("数据恢复成功，请确定退出！"); break;
            case -1: text = QStringLiteral("备份文件名(%1)不存在！").arg(path); break;
            case -2: text = QStringLiteral("恢复数据库名已存在，请重新录入！"); break;
            case 3101:
                text = QStringLiteral("    其他用户正在使用该数据库，造成数据恢复失败，请确认全部用户\r都已退出，并且关闭\"企业管理器\"或\"查询分析器\"后重试！");
                break;
            default: text = QStringLiteral("恢复数据时发生未知错误，请与开发商联系解决！"); break;
            }
            databackup::say(QStringLiteral("提示信息"), text);
        }
    }
    FillList();
}

void TfrmDataBackup::bbDeleteClick()
{
    // Reads the account and password fields of the restore page, whichever page is in front.
    if (databackup::checkSqlAdmin(UserName_Edit->text(), Pass_Edit->text()) == -101) {
        databackup::say(QStringLiteral("错误"), QStringLiteral("SQL管理员密码不对,删除备份失败!"), QStringLiteral("stop"));
        Pass_Edit->setFocus();
        return;
    }
    const QString file = selectedFile();
    // Nothing is selected or a padding row is current, so there is no file to ask about.
    if (file.trimmed().isEmpty())
        return;
    if (!databackup::ask(QStringLiteral("提示"), QStringLiteral("你确定要删除选中的备份文件吗？")))
        return;
    // The command word in place of a database name makes this call delete the named file instead
    // of writing one.
    const int code = databackup::call(1216, {AppInfo().IndustryCode, QStringLiteral("[#Delete#]"), file, databackup::backupFolderName(), QString(), 0});
    databackup::say(QStringLiteral("提示"), code == 0          ? QStringLiteral("删除备份文件成功！")
                                : code == databackup::kMismatch ? databackup::kMismatchText
                                                    : QStringLiteral("删除备份文件失败，请手工删除！"));
    FillList();
}

void TfrmDataBackup::bbDirectionClick()
{
    QString path = m_folder;
    // Qt expects forward slashes in local paths, while the folder reported by the server may hold
    // backslashes.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The path belongs to the server but is opened on this machine, so it can fail when the two
    // are different computers; the message below tells the user to do it on the server.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("错误"),
                        QStringLiteral("打开备份目录出错，网络版请在服务器上执行该操作。"), QMessageBox::Ok, this);
        ExecModal(box);
    }
}

int ShowDataBackup(const QString& mode)
{
    TfrmDataBackup dialog(mode, QApplication::activeWindow());
    // Done before the dialog is shown, so a mismatch ends with its message alone and result 0.
    if (!dialog.FillList())
        return 0;
    ExecModal(dialog);
    return dialog.Result();
}
