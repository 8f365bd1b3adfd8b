#pragma once
// What the service record dialogs share: a picker edit (its button and a double-click search
// the master data with the edit's text in search mode "0", Enter in mode "2"; leaving it empty
// clears its ID), Enter moving on through the dialog, a date picker with its check box, the
// warning box of the dialogs and the partner's contact.
#include "core/lookup/BaseRecord.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <functional>

class QCheckBox;
class QDateEdit;
class QDialog;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class TPrintButton;
class QTimeEdit;
class QWidget;

namespace ycb::service {

class TRecordPicker : public QObject {
public:
    using TPicked = std::function<void(const ycb::TBaseRecord&)>;
    TRecordPicker(QLineEdit* edit, QChar kind, TPicked picked = {});
    void Pick(QChar searchMode);
    void Leave();
    void Set(const QString& id, const QString& name);
    QLineEdit* Edit;
    QString ID;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QChar m_kind;
    TPicked m_picked;
};

// A double-click on the widget runs `run` (the service bill's picker edit).
class DoubleClickRuns : public QObject {
public:
    DoubleClickRuns(QWidget* widget, std::function<void()> run);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    std::function<void()> m_run;
};

// Enter in any control of the dialog runs `enter` for it (a picker picks) and moves to the
// next control; the key goes no further.
void EnterMovesOn(QDialog& dialog, const std::function<void(QObject*)>& enter);

// A date picker that may be left unset, with the time picker beside it.
struct TCheckedDateTime {
    QCheckBox* Check = nullptr;
    QDateEdit* Date = nullptr;
    QTimeEdit* Time = nullptr;
    // "YYYY-MM-DD hh:nn:ss" when checked, else empty.
    QString Text() const;
    // A blank text leaves the pair as it is; otherwise sets and checks it.
    void SetText(const QString& text);
};

// The dialogs' button row: 打印 at the left, 保存(&S) and 取消 at the right.
QHBoxLayout* DialogButtons(QDialog* dialog, TPrintButton*& print, QPushButton*& ok, QPushButton*& cancel);

// The record dialogs' refusal: caption "提示", the warning icon.
void WarnBox(const QString& text);

struct TPartnerContact {
    QString Telephone, LinkMan, Address;
};
// The partner's telephone, contact and address; false when the server refused the query.
bool LoadPartnerContact(const QString& partnerId, TPartnerContact& contact);

} // namespace ycb::service
