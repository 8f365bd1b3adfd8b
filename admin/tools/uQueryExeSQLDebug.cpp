#include "admin/tools/uQueryExeSQLDebug.h"
#include "admin/tools/AdminTools.h"

#include "forms/ModalHook.h"
#include "core/server/Calls.h"

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTextStream>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeySequence>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace {
const QString kFileFilter = QStringLiteral("SQL或文本文件 (*.SQL *.TXT *.sql *.txt);;所有文件 (*.*)");

struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// The find and replace dialogs: a text (and its replacement) with their buttons.
class TFindDialog : public QDialog {
public:
    TFindDialog(bool replace, QWidget* parent) : QDialog(parent)
    {
        setWindowTitle(replace ? QStringLiteral("替换") : QStringLiteral("查找"));
        auto* form = new QFormLayout(this);
        findEdit = new QLineEdit(this);
        form->addRow(QStringLiteral("查找内容："), findEdit);
        if (replace) {
            replaceEdit = new QLineEdit(this);
            form->addRow(QStringLiteral("替换为："), replaceEdit);
        }
        auto* buttons = new QDialogButtonBox(this);
        findButton = buttons->addButton(QStringLiteral("查找下一个"), QDialogButtonBox::ActionRole);
        if (replace)
            replaceButton = buttons->addButton(QStringLiteral("替换"), QDialogButtonBox::ActionRole);
        buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        form->addRow(buttons);
    }
    QLineEdit* findEdit = nullptr;
    QLineEdit* replaceEdit = nullptr;
    QPushButton* findButton = nullptr;
    QPushButton* replaceButton = nullptr;
};
} // namespace

TfrmQueryExeSQLDebug::TfrmQueryExeSQLDebug(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmQueryExeSQLDebug"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("查询调试器"));
    FormStyle = fsMDIChild;
    resize(900, 640);

    auto action = [this](const char* name, const char* caption, const QKeySequence& key, void (TfrmQueryExeSQLDebug::*slot)()) {
        auto* a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        if (slot)
            connect(a, &QAction::triggered, this, slot);
        addAction(a);
        return a;
    };
    acNew = action("acNew", "新建", QKeySequence(QStringLiteral("Ctrl+N")), &TfrmQueryExeSQLDebug::acNewExecute);
    acOpen = action("acOpen", "打开", QKeySequence(QStringLiteral("Ctrl+O")), &TfrmQueryExeSQLDebug::acOpenExecute);
    acSave = action("acSave", "保存", QKeySequence(QStringLiteral("Ctrl+S")), &TfrmQueryExeSQLDebug::acSaveExecute);
    acSaveAs = action("acSaveAs", "另存为", QKeySequence(QStringLiteral("Ctrl+Alt+S")), &TfrmQueryExeSQLDebug::acSaveAsExecute);
    acClose = action("acClose", "退出", QKeySequence(), nullptr);
    connect(acClose, &QAction::triggered, this, &QWidget::close);
    acRun = action("acRun", "运行", QKeySequence(Qt::Key_F5), &TfrmQueryExeSQLDebug::acRunExecute);
    Action1 = action("Action1", "Action1", QKeySequence(QStringLiteral("Ctrl+R")), nullptr);
    connect(Action1, &QAction::triggered, this, [this] {
        const bool show = !DBGrid1->isVisible();
        DBGrid1->setVisible(show);
    });
    acFind = action("acFind", "查找", QKeySequence(QStringLiteral("Ctrl+F")), &TfrmQueryExeSQLDebug::acFindExecute);
    acReFind = action("acReFind", "重复查找", QKeySequence(Qt::Key_F3), &TfrmQueryExeSQLDebug::acReFindExecute);
    acReplace = action("acReplace", "替换", QKeySequence(), &TfrmQueryExeSQLDebug::acReplaceExecute);
    acGotoLine = action("acGotoLine", "行号", QKeySequence(QStringLiteral("Ctrl+G")), nullptr);
    acGotoLine->setEnabled(false);
    acGotoLine->setVisible(false);
    acAbout = action("acAbout", "关于", QKeySequence(QStringLiteral("Ctrl+F1")), nullptr);
    connect(acAbout, &QAction::triggered, this,
            [] { AdminToolMessage(QStringLiteral("查询调试器"), QStringLiteral("SQL查询调试器")); });
    acHelp = action("acHelp", "TSQL 语法参考", QKeySequence(Qt::Key_F1), nullptr);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MainMenu = new QMenuBar(this);
    QMenu* file = MainMenu->addMenu(QStringLiteral("文件"));
    file->addActions({acNew, acOpen, acSave, acSaveAs});
    file->addSeparator();
    file->addAction(acClose);
    QMenu* edit = MainMenu->addMenu(QStringLiteral("编辑"));
    edit->addActions({acFind, acReFind, acReplace, acGotoLine});
    MainMenu->addMenu(QStringLiteral("帮助"))->addActions({acHelp, acAbout});
    layout->setMenuBar(MainMenu);

    auto* bar = new QToolBar(this);
    bar->addActions({acOpen, acSave, acRun, acClose});
    Edit1 = new QLineEdit(bar);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    bar->addWidget(Edit1);
    layout->addWidget(bar);

    Splitter1 = new QSplitter(Qt::Vertical, this);
    Memo1 = new QPlainTextEdit(Splitter1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    DBGrid1 = new QTableWidget(Splitter1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setMouseTracking(true);
    DBGrid1->hide();
    layout->addWidget(Splitter1, 1);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmQueryExeSQLDebug::SortByColumn);
    auto showCell = [this](int row, int col) {
        if (QTableWidgetItem* it = DBGrid1->item(row, col))
            Edit1->setText(it->text());
    };
    connect(DBGrid1, &QTableWidget::cellEntered, this, showCell);
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [showCell](int row, int col, int, int) { showCell(row, col); });

    auto* foot = new QWidget(this);
    auto* footLayout = new QHBoxLayout(foot);
    footLayout->setContentsMargins(4, 2, 4, 2);
    sbFoot0 = new QLabel(foot);
    sbFoot1 = new QLabel(foot);
    sbFoot0->setMinimumWidth(160);
    footLayout->addWidget(sbFoot0);
    footLayout->addWidget(sbFoot1, 1);
    layout->addWidget(foot);
    connect(Memo1, &QPlainTextEdit::cursorPositionChanged, this, &TfrmQueryExeSQLDebug::showCaret);
    showCaret();
    cdsQuery.Name = QStringLiteral("cdsQuery");
    cdsQuery.ProviderName = QStringLiteral("dspExecSQL");
    FormCreate();
}

void TfrmQueryExeSQLDebug::showCaret()
{
    const QTextCursor c = Memo1->textCursor();
    sbFoot0->setText(QStringLiteral("行：%1,列：%2").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1));
}

void TfrmQueryExeSQLDebug::acRunExecute()
{
    WaitCursor wait;
    sbFoot1->clear();
    cdsQuery.Close();
    cdsQuery.Params.Clear();
    cdsQuery.SetIndexFieldNames(QString());
    cdsQuery.SetFilter(QString());
    const QTextCursor c = Memo1->textCursor();
    // A selection in the editor runs alone.
    QString text = c.hasSelection() ? c.selectedText() : Memo1->toPlainText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // Nothing typed: nothing to run.
    if (text.trimmed().isEmpty()) {
        DBGrid1->hide();
        return;
    }
    const bool query = text.toUpper().contains(QLatin1String("SELECT "));
    int code = -1;
    try {
        code = ResultCode(CallServer(1225, {text, query, 0}));
    } catch (const ServerError& e) {
        DBGrid1->hide();
        AdminToolMessage(QStringLiteral("错误"), QString::fromUtf8(e.what()), QStringLiteral("myok"), QStringLiteral("stop"));
        return;
    }
    if (code == 0 && AttachToServer(cdsQuery).pullFrom(QStringLiteral("dspExecSQL"))) {
        fillGrid();
        DBGrid1->show();
        return;
    }
    if (code == 100)
        sbFoot1->setText(QStringLiteral("命令执行成功"));
    DBGrid1->hide();
}

void TfrmQueryExeSQLDebug::fillGrid()
{
    DBGrid1->clear();
    const int cols = cdsQuery.FieldCount();
    DBGrid1->setColumnCount(cols);
    DBGrid1->setRowCount(cdsQuery.RecordCount());
    QStringList captions;
    for (int i = 0; i < cols; ++i)
        captions << cdsQuery.Fields(i).FieldName();
    DBGrid1->setHorizontalHeaderLabels(captions);
    int row = 0;
    for (cdsQuery.First(); !cdsQuery.Eof(); cdsQuery.Next(), ++row)
        for (int i = 0; i < cols; ++i)
            DBGrid1->setItem(row, i, new QTableWidgetItem(cdsQuery.Fields(i).AsString()));
    for (int i = 0; i < cols; ++i)
        DBGrid1->setColumnWidth(i, 80);
}

void TfrmQueryExeSQLDebug::SortByColumn(int column)
{
    if (!cdsQuery.Active() || column < 0 || column >= cdsQuery.FieldCount())
        return;
    cdsQuery.SetIndexFieldNames(cdsQuery.Fields(column).FieldName());
    fillGrid();
}

void TfrmQueryExeSQLDebug::acNewExecute()
{
    Memo1->clear();
    OpenFileName.clear();
    SaveFileName.clear();
}

bool TfrmQueryExeSQLDebug::OpenFile(const QString& fileName)
{
    WaitCursor wait;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    Memo1->clear();
    Memo1->setPlainText(QString::fromUtf8(f.readAll()));
    OpenFileName = SaveFileName = fileName;
    return true;
}

bool TfrmQueryExeSQLDebug::SaveToFile(const QString& fileName)
{
    if (Memo1->document()->isEmpty())
        return false;
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(Memo1->toPlainText().toUtf8());
    OpenFileName = SaveFileName = fileName;
    return true;
}

void TfrmQueryExeSQLDebug::acOpenExecute()
{
    const QString name = AskToolFileName(false, OpenFileName, kFileFilter);
    if (!name.isEmpty())
        OpenFile(name);
}

void TfrmQueryExeSQLDebug::acSaveExecute()
{
    if (SaveFileName.isEmpty())
        acSaveAsExecute();
    else
        SaveToFile(SaveFileName);
}

void TfrmQueryExeSQLDebug::acSaveAsExecute()
{
    const QString name = AskToolFileName(true, SaveFileName, kFileFilter);
    if (!name.isEmpty())
        SaveToFile(name);
}

bool TfrmQueryExeSQLDebug::FindNext(const QString& text)
{
    LastFind = text;
    if (text.isEmpty())
        return false;
    QTextCursor c = Memo1->textCursor();
    const int from = c.hasSelection() ? c.selectionEnd() : 0;
    const int at = Memo1->toPlainText().indexOf(text, from, Qt::CaseSensitive);
    if (at < 0)
        return false;
    c.setPosition(at);
    c.setPosition(at + int(text.size()), QTextCursor::KeepAnchor);
    Memo1->setTextCursor(c);
    Memo1->setFocus();
    return true;
}

void TfrmQueryExeSQLDebug::notFound()
{
    AdminToolMessage(QString(), QStringLiteral("没有找到相匹配的字符串。"), QStringLiteral("myok"), QStringLiteral("j"));
}

bool TfrmQueryExeSQLDebug::ReplaceFindNext(const QString& text)
{
    if (FindNext(text))
        return true;
    notFound();
    return false;
}

bool TfrmQueryExeSQLDebug::ReplaceOne(const QString& text, const QString& with)
{
    if (!FindNext(text)) {
        notFound();
        return false;
    }
    Memo1->textCursor().insertText(with);
    return true;
}

void TfrmQueryExeSQLDebug::acFindExecute()
{
    TFindDialog d(false, this);
    d.findEdit->setText(LastFind);
    connect(d.findButton, &QPushButton::clicked, &d, [this, &d] { FindNext(d.findEdit->text()); });
    ExecModal(d);
}

void TfrmQueryExeSQLDebug::acReFindExecute()
{
    if (LastFind.isEmpty())
        acFindExecute();
    else
        FindNext(LastFind);
}

void TfrmQueryExeSQLDebug::acReplaceExecute()
{
    TFindDialog d(true, this);
    d.findEdit->setText(LastFind);
    connect(d.findButton, &QPushButton::clicked, &d, [this, &d] { ReplaceFindNext(d.findEdit->text()); });
    connect(d.replaceButton, &QPushButton::clicked, &d,
            [this, &d] { ReplaceOne(d.findEdit->text(), d.replaceEdit->text()); });
    ExecModal(d);
}

TfrmQueryExeSQLDebug* ShowSqlAnalyser()
{
    auto* w = new TfrmQueryExeSQLDebug;
    w->ShowForm();
    w->Memo1->setFocus();
    return w;
}
