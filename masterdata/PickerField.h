#pragma once
// A picker field of the record and settings dialogs: its trailing button and a double-click (and
// Enter where asked) open the selection; the chosen record's SelfID is kept beside the name the
// field shows, and leaving the field empty clears it.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <functional>

class QLineEdit;

class TPickerField : public QObject {
public:
    // (typed text, var SelfID, var name) -> chosen.
    using TPick = std::function<bool(const QString& typed, QString& id, QString& name)>;
    // `trimmed`: blanks count as empty when leaving the field.
    TPickerField(QLineEdit* field, TPick pick, bool trimmed, bool enterPicks = false);
    void Pick(const QString& typed);
    void Leave();
    void Set(const QString& id, const QString& name);
    QLineEdit* Field;
    QString ID;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TPick m_pick;
    bool m_trimmed;
    bool m_enterPicks;
};

// A text typed into a picker box and confirmed by Enter goes to `pick`, which takes the record it
// names (else opens the picker on it); Enter on a text the box was given (a pick, a load) does not.
void PickTypedOnEnter(QLineEdit* box, std::function<void(const QString& typed)> pick);

// One record of `kind` from the selection under `root` (a single pick, flag 1, unless told).
TPickerField::TPick BasicPick(QChar kind, const QString& root = QStringLiteral("00000"), quint16 flags = 1, int filter = 0);
// A partner class only: a plain partner is refused with "只能选择分类!" and the earlier one kept.
TPickerField::TPick PartnerClassPick();
