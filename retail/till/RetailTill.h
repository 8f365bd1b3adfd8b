#pragma once
// The retail till's registration with the bill opener: bill types 117 and 118 open the till.
#include <QtCore/QChar>
#include <QtCore/QString>
#include <functional>

void InstallRetailTill();

// The member area's card windows that the till's card panel and tools open, installed by the
// program: the card editor (card number, mode 'M' modify or 'R' view) and the points adjustment
// (mode, card number). Without them the commands open nothing.
using TillCardEditorWindow = std::function<void(const QString& cardNo, QChar mode)>;
using TillPointsWindow = std::function<void(int mode, const QString& cardNo)>;
void InstallTillCardWindows(TillCardEditorWindow editor, TillPointsWindow points);

// The screen lock of the till: asks the operator's password until it is confirmed.
void InstallTillScreenLock(std::function<bool()> confirmPassword);
