#pragma once
// What the statistics windows share: label pairs on the title panel, the word for shelf
// positions and the pull of a numbered report method.
#include <QtCore/QString>
#include <QtCore/QVariantList>

class QLabel;
class QWidget;
class TClientDataSet;
class TfrmBaseQueryForm;

// A caption label and its value label added to the window's title panel (hidden until shown).
void AddStatLabelPair(TfrmBaseQueryForm& form, QLabel*& label, QLabel*& value, const char* labelName, const char* valueName,
                      const char* text, const char* valueText = "");
// "货位" unless the system parameter PosName names another word.
QString StatPositionWord();
// The base's row opening: positions QueryDataSet on the record of link column 0 of the current
// row; false for a row without one.
bool StatPositionOnRow(TfrmBaseQueryForm& form);
// The same, answering the record's SelfID (empty without a record).
QString StatRowSelfID(TfrmBaseQueryForm& form);
// Calls method `dispId` with `args` (the var result last) and, when the result code is accepted
// by ShowResultCodeMessage, pulls the prepared rows of `provider` into `dataSet`.
bool PullStatRows(int dispId, const QVariantList& args, TClientDataSet& dataSet, const QString& provider = QStringLiteral("QueryProvider"));
