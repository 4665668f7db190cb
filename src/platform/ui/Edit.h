#pragma once
// An edit field with MFC's kill-focus notification (EN_KILLFOCUS): the
// owner hears when the field loses the focus.
#include <QLineEdit>
#include <functional>

class CEdit : public QLineEdit {
 public:
  explicit CEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}
  std::function<void()> OnKillFocus;

 protected:
  void focusOutEvent(QFocusEvent* e) override {
    QLineEdit::focusOutEvent(e);
    if (OnKillFocus) OnKillFocus();
  }
};
