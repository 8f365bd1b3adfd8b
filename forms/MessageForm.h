#pragma once
// The program's one message box, driven by keyword texts: buttons ("myok", "myyesno",
// "myokcancel", ...), icon ("stop", "info", "question", "j") and default button ("initiatok",
// "initiatcancel", "initiatignore", "center"). It answers "myok" (OK or Yes), "myignore", or
// "mycancel" (Cancel or No, Escape, the close box).
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>
#include <memory>

class QLabel;
class QPushButton;
class ScopedModalHook;

class TfrmMessageForm : public QDialog {
    Q_OBJECT
public:
    enum { mrOk = 1, mrCancel = 2, mrIgnore = 5 };

    TfrmMessageForm(const QString& caption, const QString& text, const QString& buttons,
                    const QString& icon, const QString& defaults, QWidget* parent = nullptr);

    QLabel* Image1; // information
    QLabel* Image2; // stop
    QLabel* Image3; // question
    QLabel* Image4; // warning
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
    QPushButton* IgnoreBtn;

    // 0 none, 1 OK, 2 Cancel, 3 Ignore.
    int DefaultMode() const { return m_defaultMode; }
    // The text lines (at most four) and the visible icon (1..4 for Image1..Image4).
    const QStringList& Lines() const { return m_lines; }
    int IconIndex() const { return m_iconIndex; }
    QString Answer() const;
    // The keywords it was shown with (for tests and logs).
    const QString& Text() const { return m_text; }
    const QString& ButtonsKeyword() const { return m_buttons; }
    const QString& IconKeyword() const { return m_icon; }
    const QString& DefaultKeyword() const { return m_defaults; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyFocus();
    QStringList m_lines;
    QString m_text, m_buttons, m_icon, m_defaults;
    int m_defaultMode = 0;
    int m_iconIndex = 1;
};

// Shows the box modally and writes the answer (emptied first).
void ShowMessageForm(const QString& caption, const QString& text, const QString& buttons,
                     QString& answer, const QString& icon = {}, const QString& defaults = {});

// A message as a test saw it.
struct TShownMessage {
    QString caption, text, buttons, icon, defaults, answer;
};

// For tests: answers the message boxes shown while it lives with the given answers in turn
// ("myok", "mycancel", "myignore"; the focused button once they run out) and records each box.
// Other dialogs go to the hook installed before it, or are cancelled.
class ScopedMessageAnswers {
public:
    explicit ScopedMessageAnswers(QStringList answers = {});
    ~ScopedMessageAnswers();
    ScopedMessageAnswers(const ScopedMessageAnswers&) = delete;
    ScopedMessageAnswers& operator=(const ScopedMessageAnswers&) = delete;
    const QList<TShownMessage>& shown() const { return m_shown; }
    // Texts of the boxes shown so far.
    QStringList texts() const;

private:
    QStringList m_answers;
    QList<TShownMessage> m_shown;
    std::unique_ptr<ScopedModalHook> m_scope;
};
