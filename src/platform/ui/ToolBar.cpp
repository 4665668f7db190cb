/*
 * Builds a QToolBar around a single client widget in which the items are placed by hand, left to
 * right. SetButtons creates an action and a button per command, and Layout positions them again
 * whenever the items change. Clicks go to the command target, while the pressed and enabled states
 * come back through PressButton and OnUpdateCmdUI. Access by command id goes through
 * CommandToIndex, which leaves separators out.
 */
#include "platform/ui/ToolBar.h"

#include "platform/ui/CmdTarget.h"

namespace {

// The items' area: as wide as its items, but a narrow frame may clip it
// (or the bar may hand it to its overflow) like any other bar.
class Leistenflaeche final : public QWidget {
 public:
  QSize sizeHint() const override { return groesse; }
  QSize minimumSizeHint() const override { return {CToolBar::ButtonWidth, CToolBar::ButtonHeight}; }
  QSize groesse{1, CToolBar::ButtonHeight};
};

// Records whether an update handler set the check at all.
class ToolCmdUI final : public CCmdUI {
 public:
  using CCmdUI::CCmdUI;
  // Setting 0 counts too, so a handler can release a button as well as press it.
  void SetCheck(int check) override {
    CCmdUI::SetCheck(check);
    checkSet = true;
  }
  bool checkSet = false;
};

}  // namespace

CToolBar::CToolBar(const std::string& title, QWidget* parent)
    : m_bar(new QToolBar(QString::fromStdString(title), parent)), m_client(new Leistenflaeche) {
  m_bar->setMovable(true);
  m_bar->setFloatable(false);
  // The bar takes ownership of the client area here, so the destructor does not delete it
  // separately.
  m_bar->addWidget(m_client);
}

CToolBar::~CToolBar() {
  // The actions call back into this object: they go with it.
  for (Item& i : m_items) delete i.action;
  if (m_bar && m_bar->parent() == nullptr) delete m_bar;
}

void CToolBar::SetButtons(const std::vector<ButtonSpec>& buttons) {
  for (Item& i : m_items) {
    delete i.button;
    delete i.action;
  }
  m_items.clear();
  for (const ButtonSpec& b : buttons) {
    Item item;
    item.id = b.id;
    // A separator gets no action or button; the null pointers make the loops below pass over it,
    // and its width stays SeparatorWidth.
    if (b.id != ID_SEPARATOR) {
      auto* aktion = new QAction(b.icon, QString::fromStdString(b.tooltip), m_bar);
      aktion->setCheckable(true);
      aktion->setToolTip(QString::fromStdString(b.tooltip));
      const int id = b.id;
      // With the action as context, the connection ends when the action is deleted. The toggle is
      // undone before the command runs, so a state the command sets itself is kept.
      QObject::connect(aktion, &QAction::triggered, aktion, [this, aktion, id] {
        // The program decides the pressed state: undo the click's toggle.
        aktion->setChecked(!aktion->isChecked());
        if (m_target != nullptr) m_target->ExecuteCommand(id);
      });
      auto* knopf = new QToolButton(m_client);
      knopf->setAutoRaise(true);
      knopf->setIconSize(QSize(16, 15));
      knopf->setDefaultAction(aktion);
      knopf->setObjectName(QStringLiteral("Knopf%1").arg(b.id));
      item.button = knopf;
      item.action = aktion;
      item.width = ButtonWidth;
    }
    m_items.push_back(item);
  }
  Layout();
}

int CToolBar::GetItemID(int index) const {
  return index >= 0 && index < GetCount() ? m_items[static_cast<std::size_t>(index)].id : ID_SEPARATOR;
}

int CToolBar::CommandToIndex(int id) const {
  // Every separator carries this id, so it cannot name one item.
  if (id == ID_SEPARATOR) return -1;
  for (int i = 0; i < GetCount(); ++i)
    if (m_items[static_cast<std::size_t>(i)].id == id) return i;
  return -1;
}

// Converts the item in place, so all indexes stay valid; the items to its right shift by the
// difference in width.
void CToolBar::SetSeparator(int index, int width) {
  if (index < 0 || index >= GetCount()) return;
  Item& item = m_items[static_cast<std::size_t>(index)];
  delete item.button;
  delete item.action;
  item.id = ID_SEPARATOR;
  item.width = width;
  Layout();
}

// The left edge is the sum of the widths before it: after a button of 23 and a separator of 8,
// item 2 starts at x = 31. An index out of range gives an empty rectangle.
QRect CToolBar::GetItemRect(int index) const {
  int x = 0;
  for (int i = 0; i < GetCount(); ++i) {
    const Item& item = m_items[static_cast<std::size_t>(i)];
    if (i == index) return QRect(x, 0, item.width, ButtonHeight);
    x += item.width;
  }
  return {};
}

void CToolBar::Layout() {
  int x = 0;
  for (Item& item : m_items) {
    if (item.button) item.button->setGeometry(x, 0, item.width, ButtonHeight);
    x += item.width;
  }
  auto* flaeche = static_cast<Leistenflaeche*>(m_client.data());
  flaeche->groesse = QSize(std::max(x, 1), ButtonHeight);
  flaeche->setMinimumSize(ButtonWidth, ButtonHeight);
  flaeche->setMaximumHeight(ButtonHeight);
  flaeche->resize(flaeche->groesse);
  // Without this the surrounding layout would keep using the old size hint.
  flaeche->updateGeometry();
}

long CToolBar::SendMessage(int message, int wparam, long lparam) {
  if (message == TB_PRESSBUTTON) return PressButton(wparam, lparam != 0) ? 1 : 0;
  return 0;
}

QToolButton* CToolBar::Button(int id) const {
  const int i = CommandToIndex(id);
  return i < 0 ? nullptr : m_items[static_cast<std::size_t>(i)].button.data();
}

QAction* CToolBar::Action(int id) const {
  const int i = CommandToIndex(id);
  return i < 0 ? nullptr : m_items[static_cast<std::size_t>(i)].action.data();
}

void CToolBar::SetStatusText(int id, const std::string& text) {
  if (QAction* a = Action(id)) a->setStatusTip(QString::fromStdString(text));
}

bool CToolBar::PressButton(int id, bool pressed) {
  QAction* a = Action(id);
  if (a == nullptr) return false;
  // setChecked does not emit triggered, so changing the state here does not run the command.
  a->setChecked(pressed);
  return true;
}

bool CToolBar::IsButtonPressed(int id) const {
  const QAction* a = Action(id);
  return a != nullptr && a->isChecked();
}

bool CToolBar::IsButtonEnabled(int id) const {
  const QAction* a = Action(id);
  return a != nullptr && a->isEnabled();
}

void CToolBar::OnUpdateCmdUI(CCmdTarget& target) {
  for (Item& item : m_items) {
    if (!item.action) continue;
    ToolCmdUI ui(item.id);
    target.UpdateCommand(ui);
    item.action->setEnabled(ui.IsEnabled());
    // Where no handler set a check, the state left by PressButton survives the idle pass.
    if (ui.checkSet) item.action->setChecked(ui.Check() != 0);
  }
}
