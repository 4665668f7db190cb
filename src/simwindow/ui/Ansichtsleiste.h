#pragma once
// The view tool bar "Ansicht ändern": camera presets, mouse modes and
// display switches of the scene view, pressed as the view starts.
#include <memory>

#include "platform/ui/ToolBar.h"

std::unique_ptr<CToolBar> ErzeugeAnsichtsleiste(QWidget* parent = nullptr);
