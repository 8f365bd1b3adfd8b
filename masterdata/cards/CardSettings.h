#pragma once
// The site's card medium and the magnetic stripe: whether stripes carry a check code, track 2 of
// a stripe split into number, check code and issue password and made up again, and the guard of
// the card functions that change figures while the account set is still in its opening period.
#include <QtCore/QString>

class TClientDataSet;

namespace ycb::members {

// The medium is magnetic cards and their stripes carry a check code.
bool IsMagCardCheckEnabled();
// Characters 1-8, 9-11 and 12-17 of track 2 (fewer on a shorter track).
bool SplitMagCardTrack(const QString& track, QString& cardNo, QString& checkCode, QString& password);
// The card's check code and the issue password; false without a card row. The holder's password
// stays on the server, so `cardPassword` takes what the card view shows (empty).
bool GetCardCheckCode(TClientDataSet& ds, const QString& cardNo, QString& checkCode, QString& cardPassword,
                      QString& issuePassword);
// The parts of a new stripe: the number fitted to 8 characters (left-padded with "0", a longer
// one cut), a new random check code, the issue password.
bool MakeMagCardTrackParts(const QString& cardNo, QString& paddedNo, QString& checkCode, QString& issuePassword);
// A random number below the number of n nines (999999 when n is not a number), left-padded to n.
QString RandomDigits(const QString& n);
// The swiped track is a card of this site: its check code is the card's and its password part
// the issue password.
bool CheckMagCardTrack(TClientDataSet& ds, const QString& track);
// The opening period is closed; otherwise one message and false.
bool CheckOpeningClosed();

} // namespace ycb::members
