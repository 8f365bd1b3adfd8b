/*
 * Manages a bill's attachments through server commands; the dialog holds no file contents, just a
 * grid of names, dates and memos. LoadFileList fills that grid and keeps the unaltered stored
 * names in its link grid, from which the actions build the server path of the current row. A
 * successful add, memo change or delete lists the folder again, so the grid follows the server
 * instead of being patched locally. LastResult holds the code of the latest file command.
 * LoadFileList has to run before the dialog is shown, as the constructor leaves the grid blank.
 */
#include "bills/entry/pictures/uBillAnnexDocFile.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/EditInputBox.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Arrives in two ways, as the value of a folder listing and as the result code of a file command,
// so both are compared with it.
constexpr int kAnnexEditionMismatch = -201;
constexpr int kAnnexColName = 0, kAnnexColDate = 1, kAnnexColMemo = 2;

const QString kAnnexMismatchText = QStringLiteral("你当前连接的服务端和客户端不对应！");

// Serves both directions: saving offers `preset` as the file name, opening accepts one existing
// file. An empty result stands for a cancelled dialog, which the callers test before they touch a
// file.
QString chooseAnnexFile(QWidget* parent, bool save, const QString& preset)
{
    QFileDialog dialog(parent, QString(), QString(), QStringLiteral("*.*"));
    dialog.setObjectName(save ? QStringLiteral("SaveDialog1") : QStringLiteral("OpenDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(preset);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

// The extension with its point, taken from the shown name; empty when it has none.
QString annexExtension(const QString& shownName)
{
    // The last point counts, so "a.tar.gz" gives ".gz". With `dot > 0`, a name whose only point
    // comes first, such as ".cfg", has no extension, and a memo is then put at its end.
    const int dot = shownName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? shownName.mid(dot) : QString();
}

} // namespace

// Cuts from the first "{" through the first "}". In "plan{v2}.pdf" they stand at 4 and 7, so
// left(4) and mid(8) give "plan.pdf". A name lacking either brace comes back unchanged.
QString StripAnnexMemo(const QString& storedName)
{
    const int open = storedName.indexOf(QLatin1Char('{'));
    const int close = storedName.indexOf(QLatin1Char('}'));
    if (open < 0 || close < 0)
        return storedName;
    return storedName.left(open) + storedName.mid(close + 1);
}

// For "plan{v2}.pdf" this takes 7 - 4 - 1 = 2 characters from position 5, "v2". The test `close <
// open` also covers a missing "}", where close is -1.
QString ExtractAnnexMemo(const QString& storedName)
{
    const int open = storedName.indexOf(QLatin1Char('{'));
    const int close = storedName.indexOf(QLatin1Char('}'));
    if (open < 0 || close < open)
        return QString();
    return storedName.mid(open + 1, close - open - 1);
}

// Undone by StripAnnexMemo when the shown name has no braces of its own. For "plan.pdf" and "v2"
// the extension is 4 of 8 characters, so left(4) gives "plan" and the result is "plan{v2}.pdf".
// The extension stays last, so a file opened under its stored name still shows its type.
QString AnnexStoredName(const QString& shownName, const QString& memo)
{
    if (memo.isEmpty())
        return shownName;
    const QString ext = annexExtension(shownName);
    return shownName.left(shownName.size() - ext.size()) + QLatin1Char('{') + memo + QLatin1Char('}') + ext;
}

// Braces would upset the search for the memo's ends and "|" would split the listing line in
// LoadFileList; the others are reserved in Windows file names. An empty memo passes and means no
// memo.
bool IsValidAnnexMemo(const QString& memo)
{
    for (const QChar ch : QStringLiteral("{}<>\\/|*?\":"))
        if (memo.contains(ch))
            return false;
    return true;
}

// The reply is read at index 2, the slot sent empty in the request. A reply too short for that
// gives an invalid QVariant, which LoadFileList takes as a folder without files.
QVariant SrvListServerFolder(const QString& absoluteFolder)
{
    return CallServer(1082, {AppInfo().IndustryCode, absoluteFolder, QVariant()}).value(2);
}

// `bytes` goes out with the command and is overwritten for [GET] alone, from index 4, the place it
// had in the request; otherwise the caller's buffer is left as it was. `path2` matters for [REN],
// where it is the new path.
int SrvSaveBillAnnex(const QString& command, const QString& path1, const QString& path2, QByteArray& bytes)
{
    const QVariantList reply = CallServer(30043, {AppInfo().IndustryCode, command, path1, path2, bytes, 0});
    if (command == QLatin1String("[GET]"))
        bytes = reply.value(4).toByteArray();
    return ResultCode(reply);
}

TfrmBillAnnexDocFile::TfrmBillAnnexDocFile(const QString& folderName, QWidget* parent)
    : TfrmBaseForm(parent), FolderPath(QStringLiteral("Annex\\") + folderName)
{
    setObjectName(QStringLiteral("frmBillAnnexDocFile"));
    setWindowTitle(QStringLiteral("单据附件管理"));
    auto* v = new QVBoxLayout(this);
    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    // The link grid runs parallel to the visible one, row for row. Its column 0 keeps the stored
    // names, because a shown name has lost its memo and can no longer address the file on the
    // server.
    MainGrid->SetCreateLinkGrid(true);
    MainGrid->SetOptions(MainGrid->Options() + goRowSelect - goEditing);
    MainGrid->SetReadOnly(true);
    MainGrid->SetColCount(3);
    MainGrid->SetFixedCols(0); // the name column is double-clicked like the memo column
    const struct {
        const char16_t* caption;
        int width;
    } columns[] = {{u"附件名称", 314}, {u"创建日期", 124}, {u"备注", 292}};
    for (int c = 0; c < 3; ++c) {
        TGridCol* col = MainGrid->GridCol(c);
        col->SetCaption(QString::fromUtf16(columns[c].caption));
        col->SetReadOnly(true);
        col->Width = columns[c].width;
        MainGrid->SetColWidths(c, col->Width);
    }
    MainGrid->SetRowCount(18);
    v->addWidget(MainGrid, 1);
    auto* buttons = new QHBoxLayout;
    v->addLayout(buttons);
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // QDialog makes its push buttons auto-default, so without this Enter could press one of
        // them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnAdd = button("btnAdd", QStringLiteral("新增附件"));
    btnOpen = button("btnOpen", QStringLiteral("打开附件"));
    btnSaveAs = button("btnSaveAs", QStringLiteral("另存附件"));
    btnMemo = button("btnMemo", QStringLiteral("修改备注"));
    btnDelete = button("btnDelete", QStringLiteral("删除附件"));
    buttons->addStretch(1);
    btnExit = button("btnExit", QStringLiteral("退出(&X)"));
    connect(btnAdd, &QPushButton::clicked, this, [this] { AddFile(); });
    connect(btnOpen, &QPushButton::clicked, this, [this] { OpenFile(); });
    connect(btnSaveAs, &QPushButton::clicked, this, [this] { SaveFileAs(); });
    connect(btnMemo, &QPushButton::clicked, this, [this] { EditMemo(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteFile(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // The grid selects whole rows, so the column of a double click is the one under the mouse.
    MainGrid->viewport()->installEventFilter(this);
    // On the name column a double click opens the row's file, or starts adding one when the row is
    // blank; on the memo column it needs a file. m_mouseCol is -1 until a press has been seen, and
    // until then the grid's own column serves.
    MainGrid->OnDblClick = [this](QObject*) {
        const bool named = !StoredName(MainGrid->Row()).isEmpty();
        const int col = m_mouseCol >= 0 ? m_mouseCol : MainGrid->Col();
        if (col == kAnnexColName)
            named ? OpenFile() : AddFile();
        else if (col == kAnnexColMemo && named)
            EditMemo();
    };
    resize(762, 387);
    FormCreate();
}

// Notes the column and passes the event on, so the grid still handles the click itself.
bool TfrmBillAnnexDocFile::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MainGrid->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        m_mouseCol = MainGrid->MouseCoord(p.x(), p.y()).x();
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

// Hands out one shared function by reference, so assigning to it changes how files are opened for
// every instance of the dialog. OpenFile tests it first, because calling an empty std::function
// throws.
std::function<bool(const QString& file)>& TfrmBillAnnexDocFile::FileOpener()
{
    static std::function<bool(const QString& file)> opener = [](const QString& file) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    };
    return opener;
}

// Row 0 holds the captions, so it gives an empty name like a row out of range. Blank filler rows
// do too: an empty result means the row has no file.
QString TfrmBillAnnexDocFile::StoredName(int row) const
{
    return row > 0 && row < MainGrid->RowCount() ? MainGrid->LinkGrid()->Cells(0, row) : QString();
}

QString TfrmBillAnnexDocFile::filePath(const QString& storedName) const
{
    return FolderPath + QLatin1Char('\\') + storedName;
}

void TfrmBillAnnexDocFile::tell(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myok"), answer);
}

// An empty folder also returns true and leaves 18 blank rows. Both grids are cleared first, or a
// stored name from an earlier listing could remain behind a blank row.
bool TfrmBillAnnexDocFile::LoadFileList()
{
    MainGrid->ClearAllRows();
    MainGrid->LinkGrid()->ClearAllRows();
    MainGrid->SetRowCount(18);
    const QVariant list = SrvListServerFolder(GetServerAppFolder() + QLatin1Char('\\') + FolderPath);
    if (!list.isValid() || list.isNull() || list.toString().isEmpty())
        return true;
    // The type is tested first, so a listing that arrives as bytes is not read as a number and
    // goes on to be split.
    if (list.typeId() != QMetaType::QByteArray && list.toInt() == kAnnexEditionMismatch) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), kAnnexMismatchText, QStringLiteral("myok"), answer);
        return false;
    }
    const QStringList lines = QString::fromUtf8(list.toByteArray()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    // One row more than there are files, for the captions: 5 files keep 18 rows, 30 files need 31.
    MainGrid->SetRowCount(std::max(18, int(lines.size()) + 1));
    for (int i = 0; i < lines.size(); ++i) {
        // From "plan{v2}.pdf|date" the stored name is the part before the first "|"; the grid
        // shows it as "plan.pdf" with memo "v2", the link grid keeps it whole.
        const QString stored = lines[i].section(QLatin1Char('|'), 0, 0);
        MainGrid->SetCells(kAnnexColName, i + 1, StripAnnexMemo(stored));
        MainGrid->SetCells(kAnnexColDate, i + 1, lines[i].section(QLatin1Char('|'), 1));
        MainGrid->SetCells(kAnnexColMemo, i + 1, ExtractAnnexMemo(stored));
        MainGrid->LinkGrid()->SetCells(0, i + 1, stored);
    }
    return true;
}

// The server gets the bare file name, without the local folder and without a memo. After a
// successful add the result is that of the new listing.
bool TfrmBillAnnexDocFile::AddFile(const QString& fileName)
{
    const QString file = fileName.isEmpty() ? chooseAnnexFile(this, false, QString()) : fileName;
    if (file.isEmpty())
        return false;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = in.readAll();
    LastResult = SrvSaveBillAnnex(QStringLiteral("[ADD]"), filePath(QFileInfo(file).fileName()), QString(), bytes);
    if (LastResult == 0)
        return LoadFileList();
    tell(LastResult == kAnnexEditionMismatch ? kAnnexMismatchText : QStringLiteral("添加附件文件失败！"));
    return false;
}

// Works on a copy under the stored name, memo included, which replaces an earlier copy in Temp;
// changes made to it are not sent back. A failed fetch shows no message and is left in LastResult.
bool TfrmBillAnnexDocFile::OpenFile()
{
    const QString stored = StoredName(MainGrid->Row());
    if (stored.isEmpty())
        return false;
    const QString temp = GetExePath() + QStringLiteral("Temp");
    QDir().mkpath(temp);
    QByteArray bytes;
    LastResult = SrvSaveBillAnnex(QStringLiteral("[GET]"), filePath(stored), QString(), bytes);
    if (LastResult != 0)
        return false;
    const QString local = temp + QLatin1Char('/') + stored;
    QFile out(local);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        return false;
    // Closed first, so the buffered bytes are in the file when another program reads it.
    out.close();
    return FileOpener() && FileOpener()(local);
}

// Fetches before it asks for a target, so a failed fetch ends without a dialog. After a cancelled
// dialog the result is false although LastResult is 0.
bool TfrmBillAnnexDocFile::SaveFileAs(const QString& target)
{
    const int row = MainGrid->Row();
    QByteArray bytes;
    LastResult = SrvSaveBillAnnex(QStringLiteral("[GET]"), filePath(StoredName(row)), QString(), bytes);
    if (LastResult != 0)
        return false;
    const QString file = target.isEmpty() ? chooseAnnexFile(this, true, MainGrid->Cells(kAnnexColName, row)) : target;
    if (file.isEmpty())
        return false;
    QFile out(file);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

// A memo is changed by renaming the file on the server. The new name is built from the shown name,
// which has already lost the old memo, so "plan{v2}.pdf" with "v3" becomes "plan{v3}.pdf". An
// emptied memo gives the plain name back.
bool TfrmBillAnnexDocFile::EditMemo()
{
    const int row = MainGrid->Row();
    const QString stored = StoredName(row);
    const QString shown = MainGrid->Cells(kAnnexColName, row);
    QString memo = MainGrid->Cells(kAnnexColMemo, row);
    if (InputTextBox(2, QStringLiteral("编辑备注"), QStringLiteral("请输入新的备注："), memo) != 1)
        return false;
    if (!IsValidAnnexMemo(memo)) {
        tell(QStringLiteral("备注不能包含 {}<>\\/|*?\": 等特殊符号！"));
        return false;
    }
    QByteArray none;
    LastResult = SrvSaveBillAnnex(QStringLiteral("[REN]"), filePath(stored), filePath(AnnexStoredName(shown, memo)), none);
    if (LastResult == 0)
        return LoadFileList();
    tell(LastResult == kAnnexEditionMismatch ? QStringLiteral("你当前连接的服务端和客户端不对应，不能修改备注！")
                                             : QStringLiteral("备注修改失败！"));
    return false;
}

bool TfrmBillAnnexDocFile::DeleteFile()
{
    // Needed because SrvSaveBillAnnex takes its bytes by reference; [DEL] does not fill it.
    QByteArray none;
    LastResult = SrvSaveBillAnnex(QStringLiteral("[DEL]"), filePath(StoredName(MainGrid->Row())), QString(), none);
    if (LastResult == 0)
        return LoadFileList();
    tell(LastResult == kAnnexEditionMismatch ? QStringLiteral("你当前连接的服务端和客户端不对应，不能删除！")
                                             : QStringLiteral("文件删除失败！"));
    return false;
}

// A folder without files still opens the dialog, since LoadFileList returns true for it, and the
// first file can be added there.
void ShowBillAnnexFiles(const QString& folderName)
{
    TfrmBillAnnexDocFile dlg(folderName, QApplication::activeWindow());
    if (dlg.LoadFileList())
        ExecModal(dlg);
}
