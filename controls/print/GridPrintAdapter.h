#pragma once
// Reads a TStringExGrid into print data: its columns by position (captions, width, alignment,
// type and print flags), its cells by position, its footer switch and its link grid. The
// grid's table name is its tool tip, the Hint of the window designs ("明细数据", ...).
class QWidget;
struct TPrintGridData;

bool ReadStringExGridForPrint(QWidget* widget, TPrintGridData& out);
