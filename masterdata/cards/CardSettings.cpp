/*
 * Reads the site's card parameters and builds, splits and checks magnetic stripe text. A swiped
 * track is cut at fixed positions and its number loads the card row; the track passes only when
 * its check code equals the row's and its password part equals the issue password parameter. New
 * stripes are made with the same 8-character number and 3-digit code, so both directions must
 * change together.
 */
#include "masterdata/cards/CardSettings.h"

#include "masterdata/cards/MemberCardData.h"

#include "forms/MessageForm.h"
#include "core/login/Settings.h"
#include "core/server/ClientDataSet.h"

#include <QtCore/QRandomGenerator>

namespace ycb::members {

namespace cardsettings {

int paramInt(const char* name, int fallback)
{
    // A missing or non-numeric parameter gives the fallback instead of reading as 0.
    bool ok = false;
    const int v = GetSysParam(QLatin1String(name), QString()).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

QString issuePassword()
{
    return GetSysParam(QStringLiteral("MemberCardPassword"), QString());
}

} // namespace cardsettings

bool IsMagCardCheckEnabled()
{
    return cardsettings::paramInt("MemberCardUseIC", 2) == 3 && cardsettings::paramInt("MemberMAGCardUseCheck", 0) == 1;
}

bool SplitMagCardTrack(const QString& track, QString& cardNo, QString& checkCode, QString& password)
{
    // QString::mid past the end gives a short or empty part, so a short track is not refused here:
    // "00012345678" gives number "00012345", code "678" and an empty password.
    cardNo = track.mid(0, 8);
    checkCode = track.mid(8, 3);
    password = track.mid(11, 6);
    return true;
}

bool GetCardCheckCode(TClientDataSet& ds, const QString& cardNo, QString& checkCode, QString& cardPassword,
                      QString& issuePassword)
{
    try {
        issuePassword = cardsettings::issuePassword();
        if (!LoadMemberCard(ds, cardNo) || ds.RecordCount() == 0)
            return false;
        cardPassword = ds.FieldByName(QStringLiteral("Password")).AsString();
        checkCode = ds.FieldByName(QStringLiteral("CheckCode")).AsString();
        return true;
    } catch (...) {
        return false;
    }
}

bool MakeMagCardTrackParts(const QString& cardNo, QString& paddedNo, QString& checkCode, QString& issuePassword)
{
    // "12345" becomes "00012345"; "1234567890" becomes "12345678".
    paddedNo = cardNo.size() >= 8 ? cardNo.left(8) : cardNo.rightJustified(8, QLatin1Char('0'));
    checkCode = RandomDigits(QStringLiteral("3"));
    issuePassword = cardsettings::issuePassword();
    return true;
}

QString RandomDigits(const QString& n)
{
    bool ok = false;
    const int count = n.trimmed().toInt(&ok);
    qint64 top = 999999;
    if (ok && count > 0 && count <= 18) {
        top = 0;
        // Builds n nines: "3" gives 999, so v runs from 0 to 998 and 7 comes out as "007". The
        // limit of 18 digits keeps top within qint64.
        for (int i = 0; i < count; ++i)
            top = top * 10 + 9;
    }
    const qint64 v = QRandomGenerator::global()->bounded(top);
    return QString::number(v).rightJustified(ok ? qMax(count, 0) : 0, QLatin1Char('0'));
}

bool CheckMagCardTrack(TClientDataSet& ds, const QString& track)
{
    QString number, code, password, storedCode, cardPassword, issue;
    if (!SplitMagCardTrack(track, number, code, password))
        return false;
    if (!GetCardCheckCode(ds, number, storedCode, cardPassword, issue))
        return false;
    return code == storedCode.trimmed() && password == issue;
}

bool CheckOpeningClosed()
{
    QString caption = QStringLiteral("提示信息");
    bool closed = false;
    try {
        bool ok = false;
        const int v = GetSysParam(QStringLiteral("iniover"), QString()).trimmed().toInt(&ok);
        closed = ok && v > 0;
    } catch (...) {
        // A failed read leaves closed false, so the operation is refused here too, only under
        // another caption.
        caption = QStringLiteral("系统提示");
    }
    if (closed)
        return true;
    QString answer;
    ShowMessageForm(caption, QStringLiteral("尚在期初，开账前不能操作。"), QStringLiteral("myok"), answer);
    return false;
}

} // namespace ycb::members
