#pragma once
// The drug trade-partner picker "选择药商基础信息" (SelectEntPartner) over the reply of the
// supervision platform's "QueryMyEntPartner", and the one reply cache the picker and the
// partners' supervision-number list share for the whole run.
#include "core/lookup/BaseRecord.h"

#include <QtCore/QJsonArray>
#include <QtCore/QString>
#include <QtWidgets/QDialog>

class QLineEdit;
class QPushButton;
class TStringExGrid;

namespace ycb::supervision {

inline constexpr int kEntPartnerReplySize = 40960;

// The last reply of "QueryMyEntPartner"; empty when the program begins.
QString& EntPartnerListCache();
// True at once when the cache holds a reply; otherwise asks the platform, keeps its reply
// (a failure's text too) and answers the call's success.
bool FetchEntPartnerList();
// The platform's partner list from the cached reply; false (and the cache cleared, so that the
// next opening asks again) when the reply is no JSON object or has no "resObj".
bool CachedEntPartners(QJsonArray& list);

class TfrmSelectJsonGrid : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectJsonGrid(const QString& listKind, QWidget* parent = nullptr);

    // Row 0 is the header; the partners stand in rows 1 on. The user's column layout is kept
    // for the next opening (saved when the window goes, restored by SelectEntPartner).
    TStringExGrid* MainGrid;
    QLineEdit* edtSpeedFind;
    QPushButton *tbSelect, *tbExit;
    bool Confirmed = false;

    void SetupEntPartnerColumns(const QString& listKind);
    void FillEntPartnerGrid();
    // Keeps only the rows holding the text (all again for an empty text).
    void edtSpeedFindButtonClick();
};

// `listKind` "C" sets the five columns; true with the chosen partner in `result` (SelfID: the
// platform's number, CodeName: the custom number, LongName: the name, cut to 25, 50 and 250).
bool SelectEntPartner(const QString& listKind, TBaseArray& result, const QString& findText);

} // namespace ycb::supervision
