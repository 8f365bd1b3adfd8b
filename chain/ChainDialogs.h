#pragma once
// What the chain's exchange dialogs share: their status line and 确定/取消 row.
class QBoxLayout;
class QDialog;
class QLabel;
class QPushButton;

namespace ycb::chain {

// Adds the status label and the button row (bbYes 确定, bbCancel 取消 rejecting) below `root`.
void AddStatusAndButtons(QDialog& dialog, QBoxLayout* root, QLabel*& status, QPushButton*& yes, QPushButton*& cancel);

} // namespace ycb::chain
