#pragma once
// What the chain's windows and dialogs share: the exchange dialogs' status line and 确定/取消
// row, the record pickers behind their edits, and the rule that only the operator's own company
// is changed.
#include "forms/BaseForm.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <initializer_list>
#include <utility>

class QBoxLayout;
class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;
class TExEdit;
class TStringExGrid;
class TfrmBaseQueryForm;

namespace ycb::chain {

// Adds the status label and the button row (bbYes 确定, bbCancel 取消 rejecting) below `root`.
void AddStatusAndButtons(QDialog& dialog, QBoxLayout* root, QLabel*& status, QPushButton*& yes, QPushButton*& cancel);

// False, after "不可以操作其他公司资料，请选择本公司再试！", when an operator other than "00000" has
// another company than his own chosen.
bool OwnCompanyChosen(const QString& chosenCompanyId);

// Edits that pick a master record by their button, a double click or Enter: each keeps the
// picked SelfID ("00000", the root, kept as empty) and shows the record's LongName.
class ChainPickers : public QObject {
public:
    explicit ChainPickers(QWidget* owner);
    // `clearOnBlank`: leaving the edit with its text erased forgets its ID.
    TExEdit* Add(QWidget* parent, const char* name, QChar kind, int filterMode, quint16 flags, bool clearOnBlank);
    QString Id(TExEdit* edit) const { return m_ids.value(edit); }
    void SetId(TExEdit* edit, const QString& id) { m_ids[edit] = id; }
    void SetFilterMode(TExEdit* edit, int filterMode) { m_specs[edit].filterMode = filterMode; }
    // The edit's picker; true when a record was taken.
    bool Choose(TExEdit* edit);
    // Told after each pick.
    std::function<void(TExEdit*)> OnPicked;
    // The company the pickers list (empty: the logged-in one).
    std::function<QString()> Company;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Spec {
        QChar kind;
        int filterMode = 0;
        quint16 flags = 0;
    };
    QHash<TExEdit*, Spec> m_specs;
    QHash<TExEdit*, QString> m_ids;
};

// A list window of the chain: named, titled, deleted when closed, its grid filled by its own
// code from the rows of QueryDataSet; returns a row added to its title panel.
QHBoxLayout* SetUpChainWindow(TfrmBaseQueryForm& window, const char* objectName, const QString& title);

// A record list's tools: 添加 and 修改 run `edit(adding)`, 删除 runs `remove`, 刷新 reloads; the
// company selector reloads the list too.
void UseRecordTools(TfrmBaseQueryForm& window, std::function<void(bool)> edit, std::function<void()> remove);
// A record list's 修改 and 删除 follow the selected row: enabled when its link column `idCol`
// holds a record's ID; `after` runs next (the window's own restrictions).
void FollowRecordRows(TfrmBaseQueryForm& window, int idCol, std::function<void()> after = {});
// A record list opened with the right number and the opener's class: grid, saved layout, rows;
// false (and the window closed) when the load fails.
bool OpenRecordList(TfrmBaseQueryForm& window, int rightNo, const QString& parentClass);
// The window's grid a record a row: `fill(row, link, field)` fills grid row `row` (from 1) and
// that row of the link grid from the current record, `field(name)` being its text. The grid
// keeps 28 rows at least and an empty one below the last; false when a record cannot be read.
using RecordField = std::function<QString(const char*)>;
bool FillRecordRows(TfrmBaseQueryForm& window, const std::function<void(int, TStringExGrid&, const RecordField&)>& fill);
// A filter that keeps the rows whose columns start with the given IDs (an empty ID keeps all).
QString StartsWithFilter(std::initializer_list<std::pair<const char*, QString>> columns);

// The frame of the chain's record dialogs: labelled fields over 确定 (btnOK) and 取消
// (btnCancel, also Esc); Enter moves to the next control.
class TChainRecordDialog : public TfrmBaseForm {
    Q_OBJECT
public:
    TChainRecordDialog(const char* objectName, const QString& title, QWidget* parent = nullptr);

    int IndexID = 0;
    bool Saved = false;
    QPushButton *btnOK, *btnCancel;
    ChainPickers* Pickers;

    // The next row of fields; `field` may be a widget or a layout's holder.
    void AddField(QWidget* label, QWidget* field);
    void AddField(QWidget* label, QBoxLayout* fields);
    // Sets the saved flag and closes: after a write the server took.
    void Done();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QGridLayout* m_fields;
    int m_rows = 0;
};

} // namespace ycb::chain
