/*
 * Builds the common frame of the master-data record dialogs and carries one record from opening to
 * saving. The caller hands over the opening state through SetOpening, has the fields filled, then
 * calls Run, which answers with the Saved flag. SetOpening has to come first, since Operation,
 * SelfID and ParentID steer what is loaded and how Esc behaves. The save button and a yes to the
 * Esc question both pass through OkClick to the subclass's SaveRecord, which can end in FinishSave
 * to report the result code and notify the caller.
 */
#include "masterdata/EditDialogBase.h"

#include "controls/edit/ExEdit.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/server/Connection.h"
#include "core/util/TextUtils.h"

#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmMasterEditDialog::TfrmMasterEditDialog(QChar kind, const QString& caption, QWidget* parent)
    : QDialog(parent), KindLetter(kind)
{
    setWindowTitle(caption);
    auto* outer = new QHBoxLayout(this);
    Fields = new QGridLayout;
    outer->addLayout(Fields, 1);
    auto* buttons = new QVBoxLayout;
    Ok_Button = new QPushButton(QStringLiteral("保存(&S)"), this);
    Ok_Button->setObjectName(QStringLiteral("Ok_Button"));
    Cancel_Button = new QPushButton(QStringLiteral("取消"), this);
    Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
    // Qt makes push buttons in a dialog auto-default, so Enter could press them; with that off,
    // Enter stays free for the field-to-field walk in keyPressEvent.
    Ok_Button->setAutoDefault(false);
    Cancel_Button->setAutoDefault(false);
    buttons->addWidget(Ok_Button);
    buttons->addWidget(Cancel_Button);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    m_buttons = buttons;
    connect(Ok_Button, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(Cancel_Button, &QPushButton::clicked, this, [this] {
        Saved = false;
        reject();
    });
}

void TfrmMasterEditDialog::SetOpening(const QString& selfId, int copyFlag, QChar op, int rowNo,
                                      const TRecordSavedEvent& onSaved)
{
    SelfID = selfId;
    CopyFlag = copyFlag;
    Operation = op;
    RowNo = rowNo;
    OnSaved = onSaved;
    // Worked out once from the opening id, so a later change to SelfID would not move ParentID
    // along with it.
    ParentID = ParentOf(selfId);
    ModifyFlag = 0;
}

bool TfrmMasterEditDialog::Run()
{
    // The modal result is ignored; Saved starts false and becomes true only after a successful
    // SaveRecord in OkClick.
    ExecModal(*this);
    return Saved;
}

bool TfrmMasterEditDialog::OpenWith(const std::function<bool()>& load, const std::function<void()>& viewOnly, QWidget* focus)
{
    if (Operation != 'F') {
        if (!load())
            return false;
        if (Operation == 'R')
            viewOnly();
        if (Operation == 'M')
            ModifyFlag = 1;
    }
    if (focus)
        focus->setFocus();
    return true;
}

// Ids are paths of five characters a level, so the parent is the id less its last five:
// "0000100002" gives "00001". A top-level or empty id gives the root "00000".
QString TfrmMasterEditDialog::ParentOf(const QString& selfId)
{
    return selfId.size() <= 5 ? QStringLiteral("00000") : selfId.left(selfId.size() - 5);
}

QString TfrmMasterEditDialog::ShortNameOf(const QString& fullName)
{
    constexpr int kChars = 4;
    // Digits and Latin letters (with the dot of a decimal) run together into one word.
    const auto inWord = [](QChar c) { return c.isDigit() || c == u'.' || (c.isLetter() && c.script() == QChar::Script_Latin); };
    // The cut starts at four characters, or fewer for a shorter name, and moves right while it
    // would split a word. "可乐330ml装" starts at "可乐33" and grows to "可乐330ml", because 装 is no word
    // character. The end > 0 test keeps an empty name from being indexed.
    qsizetype end = std::min<qsizetype>(kChars, fullName.size());
    while (end > 0 && end < fullName.size() && inWord(fullName[end - 1]) && inWord(fullName[end]))
        ++end;
    return fullName.left(end);
}

bool TfrmMasterEditDialog::LinkValue(int column, QString& text) const
{
    switch (column) {
    case 1: text = NewID; return true;
    // Level is the id length over five: a NewID of ten characters gives "2".
    case 3: text = QString::number(NewID.size() / 5); return true;
    case 4: text = QStringLiteral("0"); return true;
    case 5: text = ParentOf(NewID); return true;
    case 6: text = QStringLiteral("0"); return true;
    default: return false;
    }
}

void TfrmMasterEditDialog::Warn(const QString& caption, const QString& text, const QString& icon)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

bool TfrmMasterEditDialog::CheckNames(QLineEdit* longName, QLineEdit* shortName, const QString& reserved,
                                      const QString& blankText)
{
    if (longName->text().trimmed() == reserved) {
        Warn(QStringLiteral("警告！"), QStringLiteral("全名不能为%1!").arg(reserved));
        longName->setFocus();
        return false;
    }
    // A short name made up of spaces counts as empty here and is replaced too.
    if (RemoveSpaces(shortName->text()).isEmpty())
        shortName->setText(ShortNameOf(longName->text()));
    if (IsBlank(longName->text())) {
        Warn(QStringLiteral("警告！"), blankText);
        longName->setFocus();
        return false;
    }
    return true;
}

bool TfrmMasterEditDialog::ReportSaveResult(int code, const QHash<int, QString>& messages)
{
    if (code >= 0)
        return true;
    // The server named the value it refused: that, not the generic text, says what to mend.
    if (const QString why = TakeServerRefusal(); !why.isEmpty()) {
        Warn(QStringLiteral("提示信息"), QStringLiteral("保存失败！\n") + why);
        return false;
    }
    // A code with no entry shows nothing, yet the save still counts as failed and the dialog stays
    // open.
    if (messages.contains(code))
        Warn(QStringLiteral("提示信息"), messages.value(code));
    return false;
}

bool TfrmMasterEditDialog::FinishSave(int code, const QHash<int, QString>& messages, const TRowValueFunc& rowValues)
{
    if (!ReportSaveResult(code, messages))
        return false;
    // The callback is optional. It runs before OkClick accepts the dialog, so rowValues can still
    // read the live controls.
    if (OnSaved)
        OnSaved(Operation, SelfID, rowValues);
    return true;
}

QLabel* TfrmMasterEditDialog::AddField(const QString& caption, QWidget* field, int span)
{
    // m_nextCell counts label and field pairs, each two grid columns wide: cell 5 lands in row 2,
    // label in column 2 and field in column 3.
    const int row = m_nextCell / 2, col = (m_nextCell % 2) * 2;
    auto* label = new QLabel(caption, this);
    label->setBuddy(field);
    Fields->addWidget(label, row, col);
    Fields->addWidget(field, row, col + 1, 1, span == 2 ? 3 : 1);
    m_nextCell += span == 2 ? 2 + (m_nextCell % 2) : 1;
    return label;
}

QLineEdit* TfrmMasterEditDialog::AddEdit(const QString& name, const QString& caption, int maxLength)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    // Zero or less leaves the line edit at Qt's own length limit.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    AddField(caption, e);
    return e;
}

QPushButton* TfrmMasterEditDialog::AddSideButton(const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    // The last layout item is the stretch; inserting before it keeps added buttons packed under
    // the earlier ones.
    m_buttons->insertWidget(m_buttons->count() - 1, b);
    return b;
}

QLineEdit* TfrmMasterEditDialog::AddNumberEdit(const QString& name, const QString& caption, int maxLength, bool decimals)
{
    QLineEdit* e = AddEdit(name, caption, maxLength);
    SetNumberEntry(e, decimals);
    return e;
}

void TfrmMasterEditDialog::OkClick()
{
    // A refused save leaves the dialog open with the entries intact.
    if (SaveRecord()) {
        Saved = true;
        accept();
    }
}

void TfrmMasterEditDialog::EscapeKey()
{
    if (Operation == 'R') {
        reject();
        return;
    }
    QString answer;
    ShowMessageForm(QStringLiteral("是否保存才编辑的基本信息？"),
                    QStringLiteral("是：保存基本信息，继续录入。\r否：不保存基本信息，并退出。"), QStringLiteral("myyesno"),
                    answer, QStringLiteral("Question"));
    // Yes takes the normal save path, so a failed check keeps the dialog open; any other answer
    // drops the edits.
    if (answer == QLatin1String("myok"))
        OkClick();
    else
        reject();
}

void TfrmMasterEditDialog::keyPressEvent(QKeyEvent* event)
{
    // Caught before QDialog sees it, because QDialog would close at once without the question.
    if (event->key() == Qt::Key_Escape) {
        EscapeKey();
        return;
    }
    // A multi-line text box is left out, as Enter makes a line break there.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !qobject_cast<QPlainTextEdit*>(focusWidget())) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}
