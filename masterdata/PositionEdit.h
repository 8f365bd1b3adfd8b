#pragma once
// Storage positions: the codes of the batch generation and its dialog.
#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <functional>

// The trimmed text with "0" put in front up to `width` (nothing when it is as long already).
QString PadWithZeros(const QString& text, int width);
// Every code area-shelf-layer-place of the four ranges, area outermost, each range from its first
// to its last value (none when the last lies before the first); layers and places padded to
// their digit counts.
QStringList PositionCodes(QChar areaFrom, QChar areaTo, QChar shelfFrom, QChar shelfTo, int layerFrom, int layerTo,
                          int placeFrom, int placeTo, int layerDigits, int placeDigits);
// The same codes handed one by one to `visit` until it answers false; false when it stopped.
bool ForEachPositionCode(QChar areaFrom, QChar areaTo, QChar shelfFrom, QChar shelfTo, int layerFrom, int layerTo,
                         int placeFrom, int placeTo, int layerDigits, int placeDigits,
                         const std::function<bool(const QString&)>& visit);
// The messages of a refused position save (server method 1275).
QHash<int, QString> PositionSaveMessages();
// "生成货位": positions of one warehouse under `parentId`; true when a run completed.
bool ShowBatchPosition(const QString& parentId, int rowNo);
