/*
 * Looks up command ids in two tables, one for carrying out and one for updating, and answers for
 * this target alone; derived classes extend the route by overriding OnCmdMsg.
 */
#include "platform/ui/CmdTarget.h"

bool CCmdTarget::OnCmdMsg(int id, CCmdUI* ui) { return HandleOwn(id, ui); }

bool CCmdTarget::HandleOwn(int id, CCmdUI* ui) {
  if (ui == nullptr) {
    auto it = m_commands.find(id);
    if (it == m_commands.end()) return false;
    // Copy: a handler may replace its own entry while it runs.
    CommandHandler handler = it->second;
    handler();
    return true;
  }
  if (auto it = m_updates.find(id); it != m_updates.end()) {
    UpdateHandler handler = it->second;
    handler(*ui);
    ui->m_bHandled = true;
    return true;
  }
  // Reports that the command exists but leaves m_bHandled false, so UpdateCommand enables the
  // item.
  return m_commands.count(id) != 0;
}

void CCmdTarget::UpdateCommand(CCmdUI& ui) {
  ui.m_bHandled = false;
  bool handled = OnCmdMsg(ui.m_nID, &ui);
  if (!ui.m_bHandled) ui.Enable(handled);
}

void CCmdTarget::OnCommandRange(int first, int last, const std::function<void(int)>& handler) {
  for (int id = first; id <= last; ++id) m_commands[id] = [handler, id] { handler(id); };
}
