#pragma once
// Integer command ids with handler tables. A target answers a command from
// its own table and then hands it on along its route; the routes of the
// derived classes give view -> document -> child frame -> main frame ->
// application.

#include <functional>
#include <unordered_map>

#include "platform/ui/CmdUI.h"

class CCmdTarget {
 public:
  using CommandHandler = std::function<void()>;
  using UpdateHandler = std::function<void(CCmdUI&)>;

  CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;
  virtual ~CCmdTarget() = default;

  // ui == nullptr: carry out the command; otherwise update its state.
  // Returns true when some target on the route took it.
  virtual bool OnCmdMsg(int id, CCmdUI* ui);

  // Carries out the command along the route; false when nobody handles it.
  bool ExecuteCommand(int id) { return OnCmdMsg(id, nullptr); }

  // The update pass for one id: an update handler decides; without one the
  // item is enabled exactly when some target handles the command.
  void UpdateCommand(CCmdUI& ui);

  void OnCommand(int id, CommandHandler handler) { m_commands[id] = std::move(handler); }
  void OnUpdateCommandUI(int id, UpdateHandler handler) { m_updates[id] = std::move(handler); }
  void RemoveCommand(int id) {
    m_commands.erase(id);
    m_updates.erase(id);
  }
  void OnCommandRange(int first, int last, const std::function<void(int)>& handler);

 protected:
  // Only this target's own tables.
  bool HandleOwn(int id, CCmdUI* ui);

 private:
  std::unordered_map<int, CommandHandler> m_commands;
  std::unordered_map<int, UpdateHandler> m_updates;
};
