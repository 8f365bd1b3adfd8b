#pragma once
// What a user can have entered into a form, as one text to compare: a form left with the text it
// had when it was loaded has nothing to save, and asks no save question.
class QString;
class QWidget;

// The texts, choices and ticks of the form's fields and the cells of its grids, in a fixed
// order (a grid's own editor is left to its cells).
QString EnteredContent(const QWidget* form);
