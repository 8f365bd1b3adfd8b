/*
 * Carries an import from the user's consent to cells in memory: a question, a file dialog and a
 * read of "Sheet1" run in that order, and a refusal at one step ends the chain. The rows read are
 * indexed by header caption, so a cell can be asked for by data row and caption. Progress windows
 * count the caller's steps and report to one hook that they all share. Negative save codes are
 * turned into message texts.
 */
#include "forms/SheetImport.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/util/XlsxSheet.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QProgressDialog>

const char* const kExcelImportFilter = "Microsof Excel 文件(*.xls)|*.xls|Microsof Excel 2013(*.xlsx)|*.xlsx";

QString MasterImportQuestion()
{
    return QStringLiteral("该操作会从Excel文件中导入新的数据到当前基本信息中，\r\n提示选择的Excel文件列头必须和当前表格中的列名"
                          "相同。\r\n是否确定要执行该操作？");
}

bool TImportSheet::Open(const QString& file)
{
    QList<QStringList> rows;
    // A failed read returns before SetRows, so the sheet keeps the rows and captions it had.
    if (!ReadXlsxSheet(file, QStringLiteral("Sheet1"), rows))
        return false;
    SetRows(std::move(rows));
    return true;
}

void TImportSheet::SetRows(QList<QStringList> rows)
{
    m_rows = std::move(rows);
    // Cleared before the empty check, so that an empty sheet does not answer with the captions of
    // the rows it replaced.
    m_columns.clear();
    if (m_rows.isEmpty())
        return;
    const QStringList& head = m_rows.first();
    // Runs right to left because insert replaces an equal key and the leftmost column must win:
    // for the header A, B, A the key A is set to 2 and then to 0.
    for (int i = int(head.size()) - 1; i >= 0; --i)
        m_columns.insert(m_case == Qt::CaseInsensitive ? head[i].toLower() : head[i], i);
}

int TImportSheet::Column(const QString& caption) const
{
    return m_columns.value(m_case == Qt::CaseInsensitive ? caption.toLower() : caption, -1);
}

QString TImportSheet::Cell(int row, const QString& caption) const
{
    return CellAt(row, Column(caption));
}

QString TImportSheet::CellAt(int row, int column) const
{
    // Data row 0 is m_rows[1], so three stored rows allow rows 0 and 1. A row shorter than the
    // header gives an empty string through value().
    if (column < 0 || row < 0 || row + 1 >= m_rows.size())
        return {};
    return m_rows[row + 1].value(column);
}

bool AskImportQuestion(const QString& question)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), question, QStringLiteral("myyesno"), answer, QStringLiteral("question"));
    return answer == QLatin1String("myok");
}

QString ChooseImportWorkbook(QWidget* owner, const QString& filter)
{
    // The filter is written as "caption|pattern|caption|pattern"; the dialog takes the captions.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList captions;
    // The even parts are the captions: "A|*.a|B|*.b" gives "A;;B". Qt reads the patterns from the
    // parentheses inside a caption, so each caption must carry its own.
    for (int i = 0; i < parts.size(); i += 2)
        captions << parts[i];
    QFileDialog dialog(owner, QString(), QString(), captions.join(QStringLiteral(";;")));
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("xls"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

bool OpenImportWorkbook(const QString& file, TImportSheet& sheet)
{
    if (sheet.Open(file))
        return true;
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), QStringLiteral("不能读取该文件，请选择含有Sheet1的Excel文件！"), QStringLiteral("myok"),
                    answer, QStringLiteral("stop"));
    return false;
}

bool AskAndOpenImportSheet(QWidget* owner, const QString& question, TImportSheet& sheet, const QString& filter)
{
    if (!question.isEmpty() && !AskImportQuestion(question))
        return false;
    const QString file = ChooseImportWorkbook(owner, filter);
    return !file.isEmpty() && OpenImportWorkbook(file, sheet);
}

QString MasterSaveCodeText(int code)
{
    switch (code) {
    case -1:
        return QStringLiteral("数据库操作失败！");
    case -2:
        return QStringLiteral("此记录还有库存数量或草稿中有数据，不能再分类！");
    case -3:
        return QStringLiteral("父亲ID号不存在！");
    case -4:
        return QStringLiteral("编号不能为空或相同或全名不能相同！");
    case -5:
        return QStringLiteral("商品条码相同！");
    case -8:
        return QStringLiteral("此记录已经过账，不能再分类！");
    // The empty text tells ShowMasterSaveCode to stay silent, so 0 or -6 shows nothing.
    default:
        return {};
    }
}

void ShowMasterSaveCode(int code)
{
    const QString text = MasterSaveCodeText(code);
    if (text.isEmpty())
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myok"), answer);
}

namespace {
TImportProgressHook& progressHook()
{
    static TImportProgressHook hook;
    return hook;
}
// Repainting the window for every row would cost more than many rows' saves.
constexpr int kRepaintEvery = 25;
} // namespace

TImportProgressHook SetImportProgressHook(TImportProgressHook hook)
{
    // The old hook is handed back so that the caller can restore it afterwards.
    TImportProgressHook previous = std::move(progressHook());
    progressHook() = std::move(hook);
    return previous;
}

struct TImportProgress::Impl {
    QProgressDialog dialog;
};

TImportProgress::TImportProgress(const QString& title, int maximum) : d(new Impl), m_maximum(qMax(0, maximum))
{
    d->dialog.setWindowTitle(title);
    d->dialog.setLabelText(title);
    d->dialog.setCancelButton(nullptr);
    // A range of 0 to 0 would turn the bar into a busy indicator, hence at least 1 here; m_maximum
    // itself may stay 0, and Step then does nothing.
    d->dialog.setRange(0, qMax(1, m_maximum));
    d->dialog.setMinimumDuration(0);
    d->dialog.setAutoClose(false);
    d->dialog.setAutoReset(false);
    d->dialog.setValue(0);
    d->dialog.show();
    if (progressHook())
        progressHook()(0, m_maximum);
}

TImportProgress::~TImportProgress()
{
    d->dialog.close();
    delete d;
}

void TImportProgress::Step()
{
    if (m_position >= m_maximum)
        return;
    ++m_position;
    // With a maximum of 60 the window and the hook are updated at 25, 50 and 60; the last step is
    // always shown.
    if (m_position % kRepaintEvery != 0 && m_position != m_maximum)
        return;
    d->dialog.setValue(m_position);
    // User input is held back, so that a click or key cannot start another action in the middle of
    // the import.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (progressHook())
        progressHook()(m_position, m_maximum);
}
