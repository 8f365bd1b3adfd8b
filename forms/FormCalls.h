#pragma once
// Typed calls of the server methods the base forms use.
#include <QtCore/QString>

class TClientDataSet;

// 1205: the class tree of a master-data kind below `rootId`, pulled from QueryProvider into
// `dataSet`. Returns the result code (-1: no tree).
int SrvLoadClassTree(const QString& userId, const QString& companyId, const QString& rootId,
                     QChar kindLetter, TClientDataSet& dataSet);
// 3062: 0 or more when `personId` has an unread system message; the message is then prepared
// on QueryProvider.
int SrvSystemMessages(const QString& userId, const QString& companyId, const QString& personId);
// 1103: one master record (kind letter, SelfID) pulled from BasicProvider into `dataSet`.
int SrvLoadBasicRow(const QString& userId, const QString& companyId, QChar kindLetter,
                    const QString& selfId, TClientDataSet& dataSet);
// 1045 (operation 'S'): the twelve accounting periods of `fiscalYear` pulled from QueryProvider
// into `dataSet` (PERIOD, StartDate, EndDate). Returns the result code (the number of periods).
int SrvAccountPeriods(const QString& userId, const QString& companyId, int fiscalYear, TClientDataSet& dataSet);
